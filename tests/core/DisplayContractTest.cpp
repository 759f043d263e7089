// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "../common/DisplayContract.h"

#include "MemoryDisplay.h"

#include <gtest/gtest.h>

namespace {

using quorvel::testing_support::DisplayContract;
using quorvel::testing_support::DisplayFactory;

// Runs the shared display tests against MemoryDisplay. The factory's lambda builds a new display
// whenever it is called, so its callers need not share one.
INSTANTIATE_TEST_SUITE_P(Memory, DisplayContract,
                         testing::Values(DisplayFactory{
                             "MemoryDisplay",
                             [] { return std::make_unique<quorvel::MemoryDisplay>(); }}),
                         quorvel::testing_support::displayName);

TEST(MemoryDisplay, copiesOnlyASelection)
{
    quorvel::MemoryDisplay display;
    display.appendLine("abc");
    // With no selection, copy leaves the clipboard empty. Start 1 and length 2 then pick "bc" out
    // of "abc".
    display.copy();
    EXPECT_EQ(display.clipboard(), "");
    display.setSelStart(1);
    display.setSelLength(2);
    display.copy();
    EXPECT_EQ(display.clipboard(), "bc");
}

TEST(MemoryDisplay, repaintsOncePerOutermostBracket)
{
    quorvel::MemoryDisplay display;
    display.beginUpdate();
    // Brackets nest: the inner endUpdate brings the depth from 2 to 1 and repaints nothing, and
    // the outer one repaints once for both lines.
    display.beginUpdate();
    display.appendLine("a");
    display.appendLine("b");
    display.endUpdate();
    EXPECT_EQ(display.repaintCount(), 0);
    display.endUpdate();
    EXPECT_EQ(display.repaintCount(), 1);
}

} // namespace

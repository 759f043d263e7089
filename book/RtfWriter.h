// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes lines of text in one font and two colours as a Rich Text Format document.
// Which lines and which look are the display's business; colours must be plain RGB here.
#pragma once

#include "Display.h"

#include <string>
#include <vector>

namespace quorvel {

struct RtfDocument
{
    std::vector<std::string> lines; // UTF-8, without line ends
    DisplayFont font;
    Color textColor = 0;              // plain 0x00BBGGRR; a system colour is written as black
    Color backgroundColor = 0xFFFFFF; // a system colour is written as white
};

// Backslash and braces are escaped; anything outside 7-bit ASCII is written as \uN.
std::string toRtf(const RtfDocument &document);

// toRtf, written in one step (see AtomicReplace.h).
void writeRtfFile(const std::string &path, const RtfDocument &document);

} // namespace quorvel

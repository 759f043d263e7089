// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour every display must show, whatever draws it. Each display's test binary
// instantiates the suite with a factory for its own display.
#pragma once

#include "Display.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace quorvel::testing_support {

struct DisplayFactory
{
    std::string name;
    std::function<std::unique_ptr<Display>()> make;
};

class DisplayContract : public ::testing::TestWithParam<DisplayFactory>
{
protected:
    void SetUp() override { display = GetParam().make(); }
    std::unique_ptr<Display> display;
};

inline void PrintTo(const DisplayFactory &factory, std::ostream *out)
{
    *out << factory.name;
}

inline std::string displayName(const ::testing::TestParamInfo<DisplayFactory> &info)
{
    return info.param.name;
}

} // namespace quorvel::testing_support

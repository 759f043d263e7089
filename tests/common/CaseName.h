// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Names each row of a parameterised test after the behaviour it shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace quorvel::testing_support {

struct CaseName
{
    template <class Param> std::string operator()(const ::testing::TestParamInfo<Param> &row) const
    {
        return row.param.name;
    }
};

} // namespace quorvel::testing_support

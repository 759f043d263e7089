// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerReading.h"

#include "../common/CaseName.h"

#include <gtest/gtest.h>

#include <optional>

using quorvel::readInteger;

namespace {

// Runs readInteger over a table of texts, each paired with the number it must give, or with
// nullopt where the text must be refused. gtest makes one test from each row, and the single test
// body compares the result with the row's expectation. Together the rows fix the accepted form:
// optional blanks or tabs, an optional sign, an optional hex prefix, digits, and nothing after
// them.
struct Case
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    const char *text;
    std::optional<std::int32_t> expected;
};

void PrintTo(const Case &row, std::ostream *out)
{
    *out << row.name;
}

class IntegerReading : public testing::TestWithParam<Case>
{
};

TEST_P(IntegerReading, readsOrRefuses)
{
    EXPECT_EQ(readInteger(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// The value just past either end of the 32-bit range is refused. Hex obeys the same limit:
// $80000000 is 2147483648, one too large, and must not wrap to a negative number.
const Case cases[] = {
    {"plain_decimal", "31", 31},
    {"zero", "0", 0},
    {"leading_blanks_skipped", "   42", 42},
    {"leading_tab_skipped", "\t7", 7},
    {"plus_sign", "+5", 5},
    {"minus_sign", "-3", -3},
    {"dollar_hex", "$A", 10},
    {"dollar_hex_upper_and_lower", "$1f", 31},
    {"x_hex", "x10", 16},
    {"capital_x_hex", "X10", 16},
    {"zero_x_hex", "0x10", 16},
    {"zero_capital_x_hex", "0XfF", 255},
    {"signed_hex", "-$10", -16},
    {"largest", "2147483647", 2147483647},
    {"smallest", "-2147483648", INT32_MIN},
    {"system_window_colour", "-2147483643", -2147483643},
    {"leading_zeros", "007", 7},
    {"empty", "", std::nullopt},
    {"only_blanks", "   ", std::nullopt},
    {"only_sign", "-", std::nullopt},
    {"only_prefix", "$", std::nullopt},
    {"only_zero_x", "0x", std::nullopt},
    {"letters", "abc", std::nullopt},
    {"trailing_junk", "12a", std::nullopt},
    {"trailing_blank", "12 ", std::nullopt},
    {"blank_after_sign", "- 3", std::nullopt},
    {"hex_digit_in_decimal", "1F", std::nullopt},
    {"double_sign", "+-1", std::nullopt},
    {"overflow_by_one", "2147483648", std::nullopt},
    {"underflow_by_one", "-2147483649", std::nullopt},
    {"hex_overflow", "$80000000", std::nullopt},
    {"very_long_number", "99999999999999999999999999", std::nullopt},
    {"decimal_point", "1.5", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, IntegerReading, testing::ValuesIn(cases),
                         quorvel::testing_support::CaseName());

} // namespace

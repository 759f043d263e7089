// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include "../common/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace quorvel {

void PrintTo(const Look &look, std::ostream *out)
{
    const DisplayFont &font = look.font;
    *out << "{\"" << font.name << "\" " << font.size << "pt color=" << font.color
         << " bold=" << font.style.bold << " italic=" << font.style.italic
         << " underline=" << font.style.underline << " strikeOut=" << font.style.strikeOut
         << " background=" << look.background << "}";
}

namespace {

Look look(const char *name, int size, Color color, FontStyle style, Color background)
{
    Look result;
    result.font.name = name;
    result.font.size = size;
    result.font.color = color;
    result.font.style = style;
    result.background = background;
    return result;
}

constexpr Color red = rgbColor(255, 0, 0);
constexpr Color black = rgbColor(0, 0, 0);

// A row of cases: what a rule is given and the look it must give. Rows are built by a constructor
// rather than as aggregates: GCC 12 at -O3 otherwise warns that the clean-up of a half-built table
// (after a throw) may destroy a string member not yet constructed, which it cannot be.
template <class Given> struct Row
{
    Row(const char *rowName, Given rowGiven, Look rowExpected)
        : name(rowName), given(std::move(rowGiven)), expected(std::move(rowExpected))
    {}
    const char *name;
    Given given;
    Look expected;
};

// A row shows by its name; the looks show on failure through PrintTo above.
template <class Given> void PrintTo(const Row<Given> &row, std::ostream *out)
{
    *out << row.name;
}

// From the settings to the display, with the fallbacks for what the display cannot show.
class LookFromSettings : public testing::TestWithParam<Row<Settings>>
{
};

TEST_P(LookFromSettings, givesWhatTheDisplayTakes)
{
    EXPECT_EQ(lookFromSettings(GetParam().given), GetParam().expected);
}

const Row<Settings> fromSettings[] = {
    {"a_first_run_is_red_sixteen_point_arial_on_black", {}, look("Arial", 16, red, {}, black)},
    {"every_stored_value_is_taken",
     {.color = rgbColor(1, 2, 3),
      .fontColor = rgbColor(4, 5, 6),
      .fontName = "DejaVu Serif",
      .fontSize = 30,
      .bold = true,
      .italic = true},
     look("DejaVu Serif", 30, rgbColor(4, 5, 6), {true, true}, rgbColor(1, 2, 3))},
    {"system_colours_stay_system_colours",
     {.color = clWindow, .fontColor = clWindowText},
     look("Arial", 16, clWindowText, {}, clWindow)},
    {"an_empty_face_takes_the_default", {.fontName = ""}, look("Arial", 16, red, {}, black)},
    {"a_blank_face_is_kept_for_the_display_to_judge",
     {.fontName = " "},
     look(" ", 16, red, {}, black)},
    {"size_zero_takes_the_default", {.fontSize = 0}, look("Arial", 16, red, {}, black)},
    {"a_negative_size_takes_the_default", {.fontSize = -12}, look("Arial", 16, red, {}, black)},
    {"one_point_is_the_smallest_size_kept", {.fontSize = 1}, look("Arial", 1, red, {}, black)},
    {"five_hundred_points_is_the_largest_size_kept",
     {.fontSize = 500},
     look("Arial", 500, red, {}, black)},
    {"a_size_beyond_any_screen_takes_the_default",
     {.fontSize = 501},
     look("Arial", 16, red, {}, black)},
};

INSTANTIATE_TEST_SUITE_P(Settings, LookFromSettings, testing::ValuesIn(fromSettings),
                         testing_support::CaseName());

// From the display back to the settings: only the look's keys change.
class StoreLook : public testing::TestWithParam<Row<Look>>
{
};

TEST_P(StoreLook, writesTheLookKeysOnly)
{
    Settings settings;
    settings.height = 333;
    settings.left = -7;
    settings.toolBar = false;
    settings.stayOnTop = false;
    Settings others = settings;

    storeLook(settings, GetParam().given);
    EXPECT_EQ(lookFromSettings(settings), GetParam().expected);
    storeLook(others, lookFromSettings(settings));
    EXPECT_EQ(settings, others) << "the other keys are left as they were";
    EXPECT_EQ(settings.height, 333);
    EXPECT_EQ(settings.left, -7);
    EXPECT_FALSE(settings.toolBar);
    EXPECT_FALSE(settings.stayOnTop);
}

const Row<Look> stores[] = {
    {"a_chosen_look_comes_back_whole",
     look("Liberation Serif", 22, rgbColor(0, 128, 0), {true, false}, rgbColor(250, 240, 200)),
     look("Liberation Serif", 22, rgbColor(0, 128, 0), {true, false}, rgbColor(250, 240, 200))},
    {"default_colours_are_stored_as_system_colours", look("Arial", 16, clWindowText, {}, clWindow),
     look("Arial", 16, clWindowText, {}, clWindow)},
    {"underline_and_strike_out_are_not_kept",
     look("Arial", 20, red, {false, true, true, true}, black),
     look("Arial", 20, red, {false, true}, black)},
};

INSTANTIATE_TEST_SUITE_P(Display, StoreLook, testing::ValuesIn(stores),
                         testing_support::CaseName());

// Default colours: the desktop's own pair, as system colours, and a plain style; only what the
// rule names changes.
class WithDesktopColors : public testing::TestWithParam<Row<Look>>
{
};

TEST_P(WithDesktopColors, givesWindowTextOnWindowAndAPlainStyle)
{
    EXPECT_EQ(withDesktopColors(GetParam().given), GetParam().expected);
}

const Row<Look> desktopColors[] = {
    {"a_first_run_look_takes_the_system_pair", look("Arial", 16, red, {}, black),
     look("Arial", 16, clWindowText, {}, clWindow)},
    {"bold_italic_underlined_becomes_plain_underlined",
     look("DejaVu Sans", 40, rgbColor(9, 9, 9), {true, true, true, false}, rgbColor(1, 1, 1)),
     look("DejaVu Sans", 40, clWindowText, {false, false, true, false}, clWindow)},
    {"strike_out_stays", look("Arial", 12, red, {true, false, false, true}, black),
     look("Arial", 12, clWindowText, {false, false, false, true}, clWindow)},
    {"other_system_colours_give_way_to_the_window_pair",
     look("Arial", 16, systemColor(18), {}, systemColor(15)),
     look("Arial", 16, clWindowText, {}, clWindow)},
    {"the_desktop_look_is_left_as_it_is",
     look("Arial", 9, clWindowText, {false, false, true, true}, clWindow),
     look("Arial", 9, clWindowText, {false, false, true, true}, clWindow)},
};

INSTANTIATE_TEST_SUITE_P(Default, WithDesktopColors, testing::ValuesIn(desktopColors),
                         testing_support::CaseName());

// The font dialog's size goes through the same rule, falling back to the size on show.
TEST(UsableFontSize, keepsASizeFromOneToFiveHundredPointsElseFallsBack)
{
    const struct
    {
        int points, fallback, expected;
    } cases[] = {
        {16, 30, 16},   {1, 30, 1},    {0, 30, 30},       {-1, 30, 30}, {-2147483647 - 1, 9, 9},
        {500, 30, 500}, {501, 30, 30}, {2147483647, 9, 9}};
    for (const auto &c : cases)
        EXPECT_EQ(usableFontSize(c.points, c.fallback), c.expected) << c.points;
}

} // namespace
} // namespace quorvel

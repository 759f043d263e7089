// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Addressing.h"

#include "../common/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

// Checks the ways a reader can name a verse: a typed answer such as "ii,5", read by
// parseVerseReference, and a group of three key presses gathered by KeyBuffer. Both give a
// ReadingPosition that counts from zero, so chapter 2, verse 5 is {1, 4}, and both give nullopt
// for a place outside chapters 1 to 5 or verses 1 to 65. The last test covers digitOfKey, which
// tells the digit a key carries.
struct ReferenceCase
{
    const char *name;
    const char *answer;
    std::optional<ReadingPosition> expected;
};

void PrintTo(const ReferenceCase &row, std::ostream *out)
{
    *out << row.name;
}

class VerseReference : public testing::TestWithParam<ReferenceCase>
{
};

TEST_P(VerseReference, namesTheVerseOrNothing)
{
    EXPECT_EQ(parseVerseReference(GetParam().answer), GetParam().expected)
        << '"' << GetParam().answer << '"';
}

// A verse that cannot be read as a number falls back to verse 1, while one that can be read but is
// out of range is refused. So "ii,5,6" splits at the first comma, leaves the unreadable "5,6" and
// gives {1, 0}, yet "i,66" gives nothing. Blanks are accepted before the verse but not around the
// chapter. Hex works too: $A is verse 10, index 9.
const ReferenceCase references[] = {
    {"upper_case", "II,5", ReadingPosition{1, 4}},
    {"lower_case", "ii,5", ReadingPosition{1, 4}},
    {"blank_before_verse", "ii, 5", ReadingPosition{1, 4}},
    {"blank_before_comma", "ii ,5", std::nullopt},
    {"blank_before_chapter", " ii,5", std::nullopt},
    {"no_such_chapter", "vi,5", std::nullopt},
    {"arabic_chapter", "2,5", std::nullopt},
    {"empty_verse_is_one", "iv,", ReadingPosition{3, 0}},
    {"unreadable_verse_is_one", "iv,abc", ReadingPosition{3, 0}},
    {"hex_verse", "iii,$A", ReadingPosition{2, 9}},
    {"first_verse", "I,1", ReadingPosition{0, 0}},
    {"last_verse_of_chapter", "i,65", ReadingPosition{0, 64}},
    {"last_verse_of_book", "V,65", ReadingPosition{4, 64}},
    {"verse_past_end", "i,66", std::nullopt},
    {"verse_zero", "i,0", std::nullopt},
    {"negative_verse", "i,-3", std::nullopt},
    {"no_comma", "iii 7", std::nullopt},
    {"empty_answer", "", std::nullopt},
    {"first_comma_splits", "ii,5,6", ReadingPosition{1, 0}},
    {"overflowing_verse_is_one", "v,99999999999", ReadingPosition{4, 0}},
};

INSTANTIATE_TEST_SUITE_P(Answers, VerseReference, testing::ValuesIn(references),
                         quorvel::testing_support::CaseName());

TEST(VerseReferenceLimits, versePartIsCutAt255Characters)
{
    // 254 blanks and "7" fit; one more blank pushes the 7 past the cut, leaving only blanks.
    const std::string fits = "ii," + std::string(254, ' ') + "7";
    EXPECT_EQ(parseVerseReference(fits), (ReadingPosition{1, 6}));
    const std::string cut = "ii," + std::string(255, ' ') + "7";
    // Blanks alone are unreadable as a number, so the answer falls back to verse 1 instead of
    // being refused.
    EXPECT_EQ(parseVerseReference(cut), (ReadingPosition{1, 0}));
}

struct KeyCase
{
    const char *name;
    // Exactly three keys, in the order chapter, tens, units; with another number the check for an
    // empty buffer would fail.
    std::vector<int> keys;
    std::optional<ReadingPosition> expected; // what the last key yields
};

void PrintTo(const KeyCase &row, std::ostream *out)
{
    *out << row.name;
}

class KeyGroups : public testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyGroups, threeKeysNameAVerse)
{
    KeyBuffer buffer;
    std::optional<ReadingPosition> result;
    // Each push overwrites the result, so just the answer to the last key is compared.
    for (const int key : GetParam().keys)
        result = buffer.push(key);
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(buffer.contents(), (std::array<int, 3>{})) << "a group of three empties the buffer";
}

// Gives the key code of a main-row digit. It relies on the ten codes being consecutive and does
// not check that the digit is 0 to 9.
constexpr int row(int digit)
{
    return vk::Digit0 + digit;
}
constexpr int pad(int digit)
{
    return vk::Numpad0 + digit;
}

// The verse is tens times ten plus units: 3, 0, 7 is chapter 3, verse 7, or {2, 6}. A key without
// a digit counts as 0 in the verse, so 1, Enter, 5 is verse 5 and 2, 1, letter is verse 10. As the
// chapter, such a key makes the whole group fail.
const KeyCase keyGroups[] = {
    {"main_row_digits", {row(3), row(0), row(7)}, ReadingPosition{2, 6}},
    {"last_verse_of_a_chapter", {row(2), row(6), row(5)}, ReadingPosition{1, 64}},
    {"tens_digit_from_enter", {row(1), vk::Enter, row(5)}, ReadingPosition{0, 4}},
    {"mixed_keypad_and_main_row", {pad(1), row(2), pad(5)}, ReadingPosition{0, 24}},
    {"keypad_only", {pad(5), pad(6), pad(5)}, ReadingPosition{4, 64}},
    {"chapter_out_of_range", {row(6), row(1), row(0)}, std::nullopt},
    {"chapter_zero", {row(0), row(1), row(0)}, std::nullopt},
    {"verse_out_of_range", {row(1), row(6), row(6)}, std::nullopt},
    {"verse_zero", {row(1), row(0), row(0)}, std::nullopt},
    {"letter_as_chapter", {vk::LetterA, row(1), row(0)}, std::nullopt},
    {"letter_as_units_digit", {row(2), row(1), vk::LetterA + 13}, ReadingPosition{1, 9}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyGroups, testing::ValuesIn(keyGroups),
                         quorvel::testing_support::CaseName());

// A waiting buffer returns nullopt, just as a refused group does; the contents tell them apart,
// since a finished group leaves three zeros.
TEST(KeyBufferFilling, firstTwoKeysWait)
{
    KeyBuffer buffer;
    EXPECT_EQ(buffer.push(row(1)), std::nullopt);
    EXPECT_EQ(buffer.push(row(0)), std::nullopt);
    EXPECT_EQ(buffer.contents(), (std::array<int, 3>{row(1), row(0), 0}));
}

TEST(KeyBufferFilling, aKeyWithoutCodeStillTakesASlot)
{
    KeyBuffer buffer;
    buffer.push(0);
    buffer.push(row(2));
    EXPECT_NE(buffer.contents()[0], 0) << "a stored 0 would read as an empty slot";
    // The result is nullopt whether the group was completed and refused or is still waiting, so
    // the emptied buffer checked next is the real proof.
    EXPECT_EQ(buffer.push(row(1)), std::nullopt) << "the third key completes the group";
    EXPECT_EQ(buffer.contents(), (std::array<int, 3>{}));
}

TEST(KeyDigits, onlyDigitKeysCarryDigits)
{
    EXPECT_EQ(digitOfKey(row(0)), 0);
    EXPECT_EQ(digitOfKey(row(9)), 9);
    EXPECT_EQ(digitOfKey(pad(0)), 0);
    EXPECT_EQ(digitOfKey(pad(9)), 9);
    // The plain numbers are the codes just below and just above each run of digit keys, to catch a
    // range that is off by one. Enter carries no digit here, so its zero within a group comes from
    // KeyBuffer.
    for (const int key : {47, 58, 95, 106, vk::Enter, vk::LetterA, vk::Other})
        EXPECT_EQ(digitOfKey(key), std::nullopt) << key;
}

} // namespace

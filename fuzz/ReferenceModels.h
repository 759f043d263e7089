// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small, deliberately naive models of the reader's input rules, written from the rules as a
// reader would state them rather than from the code, so that a fuzz target can compare the two.
// They favour plainness over speed and know nothing of the classes they are compared with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::reference {

// Text to a 32-bit integer: blanks first, an optional sign, then decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X". Empty text, anything else, trailing characters and
// values that do not fit give nothing.
inline std::optional<std::int32_t> integer(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::string_view digits = rest;
    std::string_view alphabet = "0123456789";
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.starts_with(prefix)) {
            digits = rest.substr(prefix.size());
            alphabet = "0123456789abcdefABCDEF";
            break;
        }
    }
    if (digits.empty() || digits.find_first_not_of(alphabet) != std::string_view::npos)
        return std::nullopt;
    // Leading zeros say nothing; what is left must fit in 31 bits and a sign.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const int base = alphabet.size() == 10 ? 10 : 16;
    if (digits.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::uint64_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * base + digit;
    }
    const std::uint64_t largest = negative ? 2147483648u : 2147483647u;
    if (value > largest)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

struct Place
{
    int chapter; // 0..4
    int verse;   // 0..64
};

// The answer to Select Verse, followed step by step. Nothing when the reader should leave the
// position as it was.
inline std::optional<Place> selectVerse(std::string_view answer)
{
    // Lower case, ASCII letters only.
    std::string lowered;
    for (const char c : answer)
        lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    // The first comma splits it; without one there is nothing to do.
    const std::size_t comma = lowered.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string chapterPart = lowered.substr(0, comma);
    const std::string versePart = lowered.substr(comma + 1, 255);
    // An unreadable verse number counts as 1.
    const int number = integer(versePart).value_or(1);
    static const std::array<std::string, 5> names = {"i", "ii", "iii", "iv", "v"};
    int chapter = -1;
    for (int i = 0; i < 5; ++i) {
        if (names[i] == chapterPart)
            chapter = i;
    }
    if (chapter < 0)
        return std::nullopt;
    if (number < 1 || number > 65)
        return std::nullopt;
    return Place{chapter, number - 1};
}

// The navigation keys of the window: Enter, Space and Page Down step on, Page Up steps back (both
// wrapping round the 325 verses), End and Home go to the last and the first verse. Other keys
// leave the place alone.
inline Place navigate(Place place, int key)
{
    int index = place.chapter * 65 + place.verse;
    if (key == 13 || key == 32 || key == 34)
        index = (index + 1) % 325;
    else if (key == 33)
        index = (index + 324) % 325;
    else if (key == 35)
        index = 324;
    else if (key == 36)
        index = 0;
    return Place{index / 65, index % 65};
}

// The three-key jump: every key fills the next of three slots; the third completes a group of a
// chapter digit and a two-digit verse number, and the slots empty whatever the group named.
class ThreeKeys
{
public:
    std::optional<Place> press(int key)
    {
        m_keys[m_count++] = key;
        if (m_count < 3)
            return std::nullopt;
        m_count = 0;
        const int chapter = digit(m_keys[0]);
        const int verse = 10 * digit(m_keys[1]) + digit(m_keys[2]);
        if (chapter >= 1 && chapter <= 5 && verse >= 1 && verse <= 65)
            return Place{chapter - 1, verse - 1};
        return std::nullopt;
    }

    int waiting() const { return m_count; }

private:
    // Main-row digits are 48..57, keypad digits 96..105; any other key carries none (0).
    static int digit(int key)
    {
        if (key >= 48 && key <= 57)
            return key - 48;
        if (key >= 96 && key <= 105)
            return key - 96;
        return 0;
    }

    std::array<int, 3> m_keys{};
    int m_count = 0;
};

} // namespace quorvel::reference

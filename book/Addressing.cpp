// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Addressing.h"

#include "IntegerReading.h"

#include <string>

namespace quorvel {

std::optional<int> digitOfKey(int keyCode)
{
    if (keyCode >= vk::Digit0 && keyCode <= vk::Digit0 + 9)
        return keyCode - vk::Digit0;
    // Keypad digits have codes of their own, so key 103 gives 7 just as key 55 does.
    if (keyCode >= vk::Numpad0 && keyCode <= vk::Numpad0 + 9)
        return keyCode - vk::Numpad0;
    return std::nullopt;
}

std::optional<ReadingPosition> parseVerseReference(std::string_view answer)
{
    std::string lowered(answer);
    for (char &c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }

    const std::size_t comma = lowered.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string_view chapterPart = std::string_view(lowered).substr(0, comma);
    const std::string_view versePart = std::string_view(lowered).substr(comma + 1, 255);

    // Verse text that readInteger cannot read counts as verse 1, while a number outside 1..65 is
    // rejected below.
    const int verseNumber = readInteger(versePart).value_or(1);

    static constexpr std::string_view chapterNames[] = {"i", "ii", "iii", "iv", "v"};
    int chapter = -1;
    for (int i = 0; i < 5; ++i) {
        // The match is exact after lowercasing, so a space before the comma or an unknown numeral
        // leaves chapter at -1.
        if (chapterPart == chapterNames[i])
            chapter = i;
    }
    if (chapter < 0 || verseNumber < 1 || verseNumber > 65)
        return std::nullopt;
    return ReadingPosition{chapter, verseNumber - 1};
}

std::optional<ReadingPosition> KeyBuffer::push(int keyCode)
{
    // A slot holding 0 reads as empty, so a key must never be stored as 0.
    if (keyCode == 0)
        keyCode = vk::Other;
    if (m_slots[0] == 0) {
        m_slots[0] = keyCode;
        return std::nullopt;
    }
    if (m_slots[1] == 0) {
        m_slots[1] = keyCode;
        return std::nullopt;
    }
    // The third key is read straight from the argument and never stored. A key without a digit
    // counts as 0. Keys 3, 0, 7 give verse 10 * 0 + 7 = 7, hence position {2, 6}.
    const int chapterDigit = digitOfKey(m_slots[0]).value_or(0);
    const int verseNumber =
        10 * digitOfKey(m_slots[1]).value_or(0) + digitOfKey(keyCode).value_or(0);
    // Emptying the slots before the range check discards a rejected group too, so the next key
    // starts a new one.
    m_slots = {};
    if (chapterDigit < 1 || chapterDigit > 5 || verseNumber < 1 || verseNumber > 65)
        return std::nullopt;
    return ReadingPosition{chapterDigit - 1, verseNumber - 1};
}

} // namespace quorvel

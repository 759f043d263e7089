// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ways of naming a verse: a written reference such as "iii,7", three typed digit keys, and
// the virtual-key codes those keys arrive as. Moving to the verse is the reader's job.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

struct ReadingPosition
{
    int CurrentChapter = 0; // 0..4
    int CurrentVerse = 0;   // 0..64

    bool operator==(const ReadingPosition &) const = default;
};

// Virtual-key codes of the keys the reader treats specially.
namespace vk {
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33; // Page Up
constexpr int Next = 34;  // Page Down
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Digit0 = 48;  // main-row digits 48..57
constexpr int LetterA = 65; // letters 65..90
constexpr int Numpad0 = 96; // keypad digits 96..105
// Any key the reader has no name for; it carries no digit.
constexpr int Other = 255;
} // namespace vk

// The digit a key carries (main row or keypad), if any.
std::optional<int> digitOfKey(int keyCode);

// A written reference such as "III,7" or "iv,$A". Nothing when the reader should ignore it.
std::optional<ReadingPosition> parseVerseReference(std::string_view answer);

// Three key presses name a verse: a chapter digit and a two-digit verse number.
class KeyBuffer
{
public:
    // Stores the key, or completes a group of three and empties the buffer; returns the
    // verse the group names when it names one of the book's.
    std::optional<ReadingPosition> push(int keyCode);

    // 0 means empty.
    const std::array<int, 3> &contents() const { return m_slots; }

private:
    std::array<int, 3> m_slots{};
};

} // namespace quorvel

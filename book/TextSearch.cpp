// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextSearch.h"

#include <algorithm>
#include <cstdint>

namespace quorvel {

namespace {

char foldCase(char c)
{
    // Bytes outside A to Z, those of multi-byte UTF-8 characters included, pass through unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isWordChar(char c)
{
    // Every byte of a non-ASCII character counts as part of a word. The cast matters where char is
    // signed, as such bytes would be negative.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool matchesAt(std::string_view text, std::string_view what, std::size_t at, bool matchCase)
{
    // Nothing is bounds-checked here: the caller guarantees that at plus the length of what stays
    // within the text.
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char a = text[at + i];
        const char b = what[i];
        if (matchCase ? a != b : foldCase(a) != foldCase(b))
            return false;
    }
    return true;
}

} // namespace

int findInText(std::string_view text, std::string_view what, int start, int length,
               FindOptions options)
{
    const auto textSize = static_cast<std::int64_t>(text.size());
    if (what.empty() || start < 0 || length <= 0 || start >= textSize)
        return -1;
    // Added in 64 bits, because start plus length can exceed the int range.
    const std::int64_t end = std::min<std::int64_t>(textSize, std::int64_t{start} + length);
    const auto needle = static_cast<std::int64_t>(what.size());
    for (std::int64_t at = start; at + needle <= end; ++at) {
        const auto pos = static_cast<std::size_t>(at);
        if (!matchesAt(text, what, pos, options.matchCase))
            continue;
        if (options.wholeWord) {
            // Neighbours are taken from the whole text, even outside the searched range: "art" in
            // "part" searched from 1 is still no whole word.
            const bool wordBefore = pos > 0 && isWordChar(text[pos - 1]);
            const std::size_t after = pos + what.size();
            const bool wordAfter = after < text.size() && isWordChar(text[after]);
            if (wordBefore || wordAfter)
                continue;
        }
        return static_cast<int>(at);
    }
    return -1;
}

} // namespace quorvel

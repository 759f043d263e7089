// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerReading.h"

#include <limits>

namespace quorvel {

namespace {

// Reads an integer in one pass: readInteger settles sign and base from the front of the text, then
// passes each remaining character to digitValue, whose -1 ends the reading with no value.
int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // Letters get a value whatever the base, so in base 10 an "a" becomes 10 and is turned away
    // here.
    return value < base ? value : -1;
}

} // namespace

std::optional<std::int32_t> readInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }

    // A lone sign or prefix, such as "-" or "0x", would otherwise read as 0.
    if (i == text.size())
        return std::nullopt;

    // The magnitude of the most negative value is one more than the largest positive one.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        // Checking the limit after each digit keeps this product far inside 64 bits. "$FFFFFFFF"
        // gives no value, as 4294967295 is over 2147483647.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a 32-bit integer the way the reader takes numbers from people and from its settings file.
// It only reads: each caller decides what to use when the text is not a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// Leading blanks are skipped, then an optional "+" or "-", then either decimal digits or
// hexadecimal digits (either case) after "$", "x", "X", "0x" or "0X". Empty text, any other
// character, trailing characters and values outside the 32-bit range all give no value.
std::optional<std::int32_t> readInteger(std::string_view text);

} // namespace quorvel

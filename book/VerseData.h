// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The raw text of the five chapters, one verse line per text line, compiled into the program.
// Splitting it into verses is BookText's job.
#pragma once

#include <array>
#include <string_view>

namespace quorvel::verse_data {

extern const std::array<std::string_view, 5> chapters;

} // namespace quorvel::verse_data

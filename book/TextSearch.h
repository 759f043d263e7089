// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Forward search in a text with the reader's two options, whole word and match case.
// Used by every display; knows nothing of dialogs or carets.
#pragma once

#include "Display.h"

#include <string_view>

namespace quorvel {

// Returns the position of the first match of `what` that lies wholly inside
// [start, start + length) clipped to the text, or -1. An empty search text never matches.
// Whole word means the characters on both sides of the match are not letters, digits or
// underscore. Case folding covers the ASCII letters, which is all the book holds.
int findInText(std::string_view text, std::string_view what, int start, int length,
               FindOptions options);

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's font values: face, size in points, colour and style, and the face and size a
// first run starts with. Drawing text in them is each display's business.
#pragma once

#include "Color.h"

#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view defaultFontName = "Arial";
inline constexpr int defaultFontSize = 16; // points

struct FontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontStyle &) const = default;
};

struct DisplayFont
{
    std::string name{defaultFontName};
    int size = defaultFontSize;
    Color color = clWindowText;
    FontStyle style;

    bool operator==(const DisplayFont &) const = default;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's colour values: plain 0x00BBGGRR colours and named system colours.
// Turning a system colour into a real one is the window's business.
#pragma once

#include <cstdint>

namespace quorvel {

using Color = std::int32_t;

// A system colour has the top byte 0x80 and the system index in its low byte.
constexpr Color systemColor(int index)
{
    return static_cast<Color>(0x80000000u | static_cast<std::uint32_t>(index & 0xFF));
}

constexpr Color clWindow = systemColor(5);
constexpr Color clWindowText = systemColor(8);

constexpr bool isSystemColor(Color color)
{
    return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0x80000000u;
}

constexpr int systemColorIndex(Color color)
{
    return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu);
}

constexpr Color rgbColor(int red, int green, int blue)
{
    return static_cast<Color>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

constexpr int redOf(Color color)
{
    return color & 0xFF;
}
constexpr int greenOf(Color color)
{
    return (color >> 8) & 0xFF;
}
constexpr int blueOf(Color color)
{
    return (color >> 16) & 0xFF;
}

} // namespace quorvel

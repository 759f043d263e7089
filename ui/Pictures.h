// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icons and its About picture, compiled in as PNG drawn from resources/ while
// building. Which sizes and densities are drawn is the build's business: no SVG is read here.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStyle>

#include <array>

namespace quorvel {

// The sides, in device pixels, of each command image: the menus' 16 and the tool bar's 20 at one,
// two and three device pixels to the pixel.
inline constexpr std::array<int, 6> commandImageSizes = {16, 20, 32, 40, 48, 60};
// The sides of the window icon: those a window manager is offered for a drawing of any size.
inline constexpr std::array<int, 4> programIconSizes = {16, 32, 64, 128};
// The About picture's size in pixels, and the densities it is drawn at.
inline constexpr QSize aboutPictureSize(127, 199);
inline constexpr std::array<int, 3> aboutPictureRatios = {1, 2, 3};

// How many command images there are.
constexpr int imageCount = 16;
// The resource name of command image `index`, less its size and extension.
const char *imagePath(int index);
// Command image `index` (see imagePath) at each of its sizes.
QIcon commandImage(int index);
// The program's own icon, for its windows.
QIcon programIcon();
// The application's style: the platform's own, but reading the pictures of Qt's own that a window
// asks for as it is built without loading Qt's image-format plugins.
QStyle *newProgramStyle();
// The About picture for a screen of `ratio` device pixels to the pixel: drawn at the density
// nearest above it, and scaled only where the screen's density lies between two of them.
QPixmap aboutPicture(qreal ratio);

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The display's look as the settings keep it: font face, size, colour, bold and italic, and the
// background; the way there and back, with the fallbacks. Showing it is the window's business.
#pragma once

#include "Font.h"
#include "Settings.h"

namespace quorvel {

struct Look
{
    DisplayFont font;
    Color background = clWindow; // with the font's window-text colour: the desktop's own look

    bool operator==(const Look &) const = default;
};

// Beyond this a verse no longer fits any screen, and the display shows nothing at all.
inline constexpr int maximumFontSize = 500;

// A font size the display can show: `points` itself, or `fallback` when it is below one point or
// above the maximum.
int usableFontSize(int points, int fallback);

// The look the settings describe. An empty face or an unusable size gives the default one;
// underline and strike-out are not kept in the settings and come off.
Look lookFromSettings(const Settings &settings);

// Writes a look into the settings' font and colour keys and leaves every other key as it is.
void storeLook(Settings &settings, const Look &look);

// The desktop's own colours: the window-text colour on the window colour, kept as system colours
// so that they follow the desktop's scheme and are saved as such. Bold and italic come off; face,
// size, underline and strike-out stay.
Look withDesktopColors(Look look);

} // namespace quorvel

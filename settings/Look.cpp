// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

namespace quorvel {

// Both ends count as usable: 1 and 500 come back unchanged, while 0, -12 and 501 give the
// fallback. The fallback is returned unchecked, so the caller must pass a usable one.
int usableFontSize(int points, int fallback)
{
    return points >= 1 && points <= maximumFontSize ? points : fallback;
}

Look lookFromSettings(const Settings &settings)
{
    Look look;
    look.background = settings.color;
    look.font.color = settings.fontColor;
    look.font.name = settings.fontName.empty() ? std::string(defaultFontName) : settings.fontName;
    look.font.size = usableFontSize(settings.fontSize, defaultFontSize);
    look.font.style.bold = settings.bold;
    look.font.style.italic = settings.italic;
    return look;
}

// The size is stored as it is, without a check; lookFromSettings makes it on the way back, where a
// stored 600 turns into the default size.
void storeLook(Settings &settings, const Look &look)
{
    settings.color = look.background;
    settings.fontColor = look.font.color;
    settings.fontName = look.font.name;
    settings.fontSize = look.font.size;
    settings.bold = look.font.style.bold;
    settings.italic = look.font.style.italic;
}

Look withDesktopColors(Look look)
{
    look.font.color = clWindowText;
    look.background = clWindow;
    look.font.style.bold = false;
    look.font.style.italic = false;
    return look;
}

} // namespace quorvel

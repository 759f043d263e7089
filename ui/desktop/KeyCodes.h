// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns Qt key events into the virtual-key codes the reader's key handling speaks.
// What each key does is the core's business.
#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

namespace quorvel {

// What a platform's native scan codes tell of a key's place on the keyboard.
enum class KeyPlaces
{
    // X11 key codes (on xcb, and on Wayland through xkb): 10..19 are the keys of 1..9 and 0 on
    // the main row, whatever the layout prints on them.
    X11KeyCodes,
    // Nothing known: the key is taken by the character it gives.
    Unknown,
};

KeyPlaces keyPlacesOf(const QString &platformName);

// Main-row digits 48..57, keypad digits 96..105, letters 65..90, the navigation keys at their
// usual codes; any other key gets a non-zero code that carries no digit. A key on the main row's
// place of a digit is that digit on every layout, as on the keyboards the codes come from: on a
// French keyboard the unshifted key under 3 gives '"' but counts as 3.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                   KeyPlaces places);
// The same for a key event of the running platform.
int virtualKeyCode(const QKeyEvent &event);

} // namespace quorvel

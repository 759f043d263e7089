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
    // X11 key codes (on xcb, and on Wayland through xkb) of a real keyboard's keymap: 10..19 are
    // the keys of 1..9 and 0 on the main row, whatever the layout prints on them.
    X11KeyCodes,
    // Nothing known: the key is taken by the character it gives.
    Unknown,
};

KeyPlaces keyPlacesOf(const QString &platformName);

// Main-row digits 48..57, keypad digits 96..105, letters 65..90, the navigation keys at their
// usual codes; any other key gets a non-zero code that carries no digit. A key whose own symbol
// is a digit is that digit, wherever it is. A key whose symbol is no digit, on the main row's
// place of a digit, is that digit where the places are a real keyboard's, as on the keyboards
// the codes come from: on a French keyboard the unshifted key under 3 gives '"' but counts as 3.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                   KeyPlaces places);

// What one key tells of the keymap it was typed with.
enum class KeymapWitness
{
    // The places are a real keyboard's: Escape on key code 9, or a digit on its own place.
    RealKeyboard,
    // The places are not: a character on key code 9, or a digit outside the main row and the
    // keypad, as a virtual keyboard (an on-screen keyboard, wtype) puts each character it types
    // on a key code of its own in a keymap it sends with them.
    OtherPlaces,
    // Nothing either way.
    Nothing,
};
KeymapWitness keymapWitness(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);

// Reads the keys of one window as they come. Qt says nothing of a change of keymap (a virtual
// keyboard's sent with its keys, the real keyboard's after it), so the keys themselves say which
// one they come from: after a key of a virtual keyboard's keymap the places count for nothing,
// until a key of a real keyboard's (Escape, or a digit on its place) counts them again.
class KeyCodeReader
{
public:
    // Places: what the platform's scan codes can tell, as keyPlacesOf says.
    explicit KeyCodeReader(KeyPlaces places) : m_platformPlaces(places) {}
    // For the running platform.
    KeyCodeReader();

    int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    int virtualKeyCode(const QKeyEvent &event);

private:
    KeyPlaces m_platformPlaces;
    bool m_realKeyboardPlaces = true;
};

} // namespace quorvel

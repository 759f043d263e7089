// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyCodes.h"

#include "Addressing.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace quorvel {

namespace {

// The X11 key codes of a real keyboard's Escape key and of the main row's 1 and 0 keys.
constexpr quint32 escapePlace = 9;
constexpr quint32 mainRowOne = 10;
constexpr quint32 mainRowZero = 19;

// Qt gives keypad digits these same key values and marks them with KeypadModifier, so callers test
// that modifier themselves.
bool isDigit(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

// The main row's place of a digit.
quint32 placeOfDigit(int key)
{
    // 0 sits after 9 on the row, so it cannot follow the formula: Key_1 gives 10, Key_9 gives 18,
    // and Key_0 is 19.
    return key == Qt::Key_0 ? mainRowZero : mainRowOne + static_cast<quint32>(key - Qt::Key_1);
}

} // namespace

KeyPlaces keyPlacesOf(const QString &platformName)
{
    // The prefix also takes in variants such as "wayland-egl".
    if (platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland")))
        return KeyPlaces::X11KeyCodes;
    return KeyPlaces::Unknown;
}

KeymapWitness keymapWitness(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    // Keypad digits come from codes outside 10..19, so without this test a keypad 5 would pass for
    // a digit of a virtual keyboard's keymap.
    if (modifiers.testFlag(Qt::KeypadModifier))
        return KeymapWitness::Nothing;
    // Settled before the digits, so a digit on code 9 also speaks against a real keyboard. Another
    // special key there, such as Caps Lock swapped with Escape, proves nothing.
    if (nativeScanCode == escapePlace)
        // Qt's keys below Escape are the characters.
        return key == Qt::Key_Escape  ? KeymapWitness::RealKeyboard
               : key < Qt::Key_Escape ? KeymapWitness::OtherPlaces
                                      : KeymapWitness::Nothing;
    if (!isDigit(key))
        return KeymapWitness::Nothing;
    // For Key_3 the own place is 12, which confirms a real keyboard; code 14 is still within the
    // row and says nothing; code 40 means other places.
    if (nativeScanCode == placeOfDigit(key))
        return KeymapWitness::RealKeyboard;
    // A layout may give the main row's digits in another order (with Shift, say), never
    // elsewhere but on the keypad.
    if (nativeScanCode < mainRowOne || nativeScanCode > mainRowZero)
        return KeymapWitness::OtherPlaces;
    return KeymapWitness::Nothing;
}

KeyCodeReader::KeyCodeReader() : KeyCodeReader(keyPlacesOf(QGuiApplication::platformName())) {}

int KeyCodeReader::virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers,
                                  quint32 nativeScanCode)
{
    // The verdict is updated before the translation, so the key that reveals a change of keymap is
    // already read by the new verdict. A key that tells nothing leaves the last one standing.
    switch (keymapWitness(qtKey, modifiers, nativeScanCode)) {
    case KeymapWitness::RealKeyboard:
        m_realKeyboardPlaces = true;
        break;
    case KeymapWitness::OtherPlaces:
        m_realKeyboardPlaces = false;
        break;
    case KeymapWitness::Nothing:
        break;
    }
    // The flag can only withhold the platform's places: where those are Unknown, a real keyboard's
    // key adds nothing.
    return quorvel::virtualKeyCode(qtKey, modifiers, nativeScanCode,
                                   m_realKeyboardPlaces ? m_platformPlaces : KeyPlaces::Unknown);
}

int KeyCodeReader::virtualKeyCode(const QKeyEvent &event)
{
    return virtualKeyCode(event.key(), event.modifiers(), event.nativeScanCode());
}

// The order of the tests is the rule: a digit symbol wins over the place, and the place wins over
// letters and the named keys below.
int virtualKeyCode(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                   KeyPlaces places)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);

    // Key_7 gives 55 from the main row and 103 from the keypad.
    if (isDigit(key))
        return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
    // The remainder brings the last key round to 0: code 12 gives (12 - 10 + 1) % 10 = 3, and code
    // 19 gives 10 % 10 = 0.
    if (places == KeyPlaces::X11KeyCodes && !keypad && nativeScanCode >= mainRowOne &&
        nativeScanCode <= mainRowZero)
        return vk::Digit0 + static_cast<int>((nativeScanCode - mainRowOne + 1) % 10);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::LetterA + (key - Qt::Key_A);
    // Both ranges run without gaps, so F1 gives 112 and F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);

    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, which is the same physical key.
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Menu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::Prior;
    case Qt::Key_PageDown:
        return vk::Next;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    // From here to the slash, only the keypad's key has a code of its own; the same character
    // typed elsewhere counts as Other.
    case Qt::Key_Asterisk:
        return keypad ? 106 : vk::Other;
    case Qt::Key_Plus:
        return keypad ? 107 : vk::Other;
    case Qt::Key_Minus:
        return keypad ? 109 : vk::Other;
    case Qt::Key_Period:
        return keypad ? 110 : vk::Other;
    case Qt::Key_Slash:
        return keypad ? 111 : vk::Other;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return vk::Other;
    }
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyCodes.h"

#include "Addressing.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace quorvel {

namespace {

// The X11 key codes of the main row's 1 and 0 keys.
constexpr quint32 mainRowOne = 10;
// The 0 key follows 9 on the row, so the ten codes from 10 to 19 run without a gap.
constexpr quint32 mainRowZero = 19;

} // namespace

KeyPlaces keyPlacesOf(const QString &platformName)
{
    // Wayland is matched by prefix because its platform names come in variants, such as
    // "wayland-egl".
    if (platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland")))
        return KeyPlaces::X11KeyCodes;
    return KeyPlaces::Unknown;
}

int virtualKeyCode(const QKeyEvent &event)
{
    return virtualKeyCode(event.key(), event.modifiers(), event.nativeScanCode(),
                          keyPlacesOf(QGuiApplication::platformName()));
}

int virtualKeyCode(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                   KeyPlaces places)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);

    // Place goes before character, so this must precede the tests on key: a main-row key that
    // types a letter or sign still counts as its digit. Code 12 gives (12 - 10 + 1) % 10 = 3, and
    // code 19 gives 10 % 10 = 0.
    if (places == KeyPlaces::X11KeyCodes && !keypad && nativeScanCode >= mainRowOne &&
        nativeScanCode <= mainRowZero)
        return vk::Digit0 + static_cast<int>((nativeScanCode - mainRowOne + 1) % 10);
    // Reached by keypad digits, and by main-row digits where places are unknown. Keypad 7 gives 96
    // + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
    // Qt reports the same key value for a letter with or without Shift, so case makes no
    // difference.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::LetterA + (key - Qt::Key_A);
    // F1 to F24 run from 112 to 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);

    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; it is the same key, and Shift travels in the modifiers.
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    // Qt::Key_Enter is the keypad's Enter, which shares its code with Return.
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
    // The five operator signs have codes of their own only on the keypad; typed elsewhere they
    // fall in with the unlisted keys.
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

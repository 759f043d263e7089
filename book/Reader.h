// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reading state and every rule that moves it: stepping, jumps, flash mode and find-next.
// It shows and asks through Display, InputBox and MessageBox; menus, keys, timers are the window's.
#pragma once

#include "Addressing.h"
#include "Announcer.h"
#include "BookText.h"
#include "Display.h"
#include "PacingTimer.h"
#include "Prompts.h"

#include <string>

namespace quorvel {

// Who issued a command. Next stops flash mode only when a person chose it as a command: a menu
// entry, its shortcut or a tool-bar button. The navigation keys and flash ticks issue it as the
// window, and flash mode keeps running.
enum class Sender
{
    Command,
    Window
};

// The flash interval for a text: its length times the speed, kept within what a timer
// accepts. A speed below 1 counts as 1, one above Reader::maxFlashSpeed as that.
int flashInterval(int textLength, int flashSpeed);

// Seeds the generator behind Random with the time in seconds; once, at start-up.
void seedRandomGenerator();

class Reader
{
public:
    static constexpr int defaultFlashSpeed = 31;
    // Milliseconds per character at the slowest: the longest verse of the book (about 870
    // characters) then stays on show some fifteen minutes. A larger answer would leave the timer
    // waiting for weeks, even after flash mode has been switched off and on again, since a new
    // start keeps the interval the timer has.
    static constexpr int maxFlashSpeed = 1000;

    Reader(const BookText &book, Display &display, PacingTimer &timer, InputBox &inputBox,
           MessageBox &messageBox);
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Where the reader's announcements go; none until it is set.
    void setAnnouncer(Announcer *announcer) { m_announcer = announcer; }

    ReadingPosition position() const { return m_position; }
    int flashSpeed() const { return m_flashSpeed; }
    bool flashing() const { return m_timer.enabled(); }
    const KeyBuffer &keyBuffer() const { return m_keyBuffer; }
    const BookText &book() const { return m_book; }

    void ShowVerse();
    void StopFlash();
    void UpdateFlashInterval();

    void next(Sender sender);
    void previous();
    void first();
    void last();
    void random();
    void goTo(ReadingPosition position);

    // Asks for a reference such as "III,7" and shows that verse.
    void selectVerse();
    // Every key that reaches the window's key handler, as a virtual-key code.
    void pushKey(int keyCode);
    // A key press the window did not take as a shortcut: Enter, Space and Page Down step on as
    // the window (flash mode keeps running), Page Up steps back, Home and End go to the ends;
    // then every key, those included, goes into the key buffer.
    void keyDown(int virtualKey);

    // Switches flash mode off, or asks for a speed and switches it on.
    void flash();
    void tick();

    void showWholeBook();

    // One press of the find dialog's button. Returns true when a match is selected (the window
    // then gives the display the keyboard focus).
    bool findNext(const std::string &what, FindOptions options);

private:
    void announce(std::string_view text);

    const BookText &m_book;
    Display &m_display;
    PacingTimer &m_timer;
    InputBox &m_inputBox;
    MessageBox &m_messageBox;
    Announcer *m_announcer = nullptr;

    ReadingPosition m_position;
    int m_flashSpeed = defaultFlashSpeed;
    KeyBuffer m_keyBuffer;
};

} // namespace quorvel

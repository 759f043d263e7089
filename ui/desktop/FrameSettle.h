// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lets a Wayland compositor's answer to a window's last frame be taken in before the window goes
// away. Knows nothing of why the window closes; whoever closes it calls this first.
#pragma once

#include <chrono>

class QWidget;

namespace quorvel {

// On Wayland, stops the top-level window painting and waits until the compositor's answer to its
// last frame has been taken in, at most the bound, handling only the events that are not the
// user's: the window is then closed with no frame awaited. Elsewhere, or when the window is not
// on show, returns at once. Returns whether the answer came in time.
//
// Qt's Wayland client (6.4) takes the compositor's answer on a thread of its own and frees it
// there, while hiding the window frees an answer still awaited on the main thread: a window
// hidden as the answer is being taken in has it freed twice, and the program aborts. Qt delivers
// a window's update request only once the awaited answer is in, and a window that paints nothing
// commits no new frame, whose answer could come as it hides.
bool settleFrames(QWidget *window, std::chrono::milliseconds bound);

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How wide a window must be for the window manager's title bar to show its whole title beside its
// own icon and buttons. Drawing the title bar is the window manager's; the window only asks for
// the width.
//
// The title bar's font and buttons are the window manager's own and no program learns them; KDE
// hands its window title font to Qt programs as the sub-window title font, and elsewhere that is
// the application's font. The title is measured in it made bold, as many themes draw titles,
// beside the window's icon and four buttons (KDE's Breeze shows three, and room for one more),
// each taken as a square two lines of the font high, and the margins of two more: Breeze's
// buttons, the largest seen, are about one and a half lines of its font with their spacing.
#pragma once

#include <QFont>
#include <QString>

namespace quorvel {

// The font the window manager is taken to draw titles in.
QFont titleBarFont();

int widthForWholeTitle(const QString &title, const QFont &titleFont);
// The same in titleBarFont().
int widthForWholeTitle(const QString &title);

} // namespace quorvel

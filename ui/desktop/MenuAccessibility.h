// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Menus as a screen reader meets them: every entry in its menu, and a checkable entry read as a
// check box whether its mark is set or not.
//
// Qt 6.4 tells a screen reader that a menu entry is checked, but not that it could be: an entry
// whose mark is clear reads as a plain command. Its menus count only plain entries and separators
// among their children, so an entry given another role is found in no menu and the screen reader
// drops it. These interfaces take the place of Qt's for every menu and the entries in it; the menu
// bar and its titles stay Qt's own. Also keeps a menu opened by its Alt key from closing on the
// late delivery of that same press of Alt while a screen reader listens. Installed once, before a
// menu is first read.
#pragma once

namespace quorvel {

void installMenuAccessibility();

} // namespace quorvel

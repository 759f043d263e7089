// Makes a screen reader read the menus' checkable entries as check boxes, ticked or not.
// Which entries are checkable, and what they do, is the command table's business.
//
// Qt 6.4 tells a screen reader that a menu entry is checked, but not that it could be: an entry
// whose mark is clear reads as a plain command. Installed once, before the menus are read.
#pragma once

namespace quorvel {

void installCheckEntryAccessibility();

} // namespace quorvel

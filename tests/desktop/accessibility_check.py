#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running reader through AT-SPI as a screen reader does: the verse on show, the names
of the tool-bar buttons and menu entries; presses Next and listens for the next verse's
announcement, then jumps by three typed digits and listens again.

Usage: accessibility_check.py PID WINDOW_ID"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_reader import fail, find_application, walk

VERSE = re.compile(r"^(I|II|III|IV|V),([1-9]|[1-5][0-9]|6[0-5])\.\s+\S")


def display_text(display):
    text = display.queryText()
    return text.getText(0, text.characterCount).strip()


def pump(seconds, until=None):
    """Runs the event loop for a while, or until the condition holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until is not None and until():
            return True
        time.sleep(0.02)
    return until is not None and until()


def main():
    pid, window = int(sys.argv[1]), sys.argv[2]
    app = find_application(pid)
    frames = [c for c in app if c is not None and c.getRole() == pyatspi.ROLE_FRAME]
    if not any(f.name == "Vashendral" for f in frames):
        fail("no frame named Vashendral: %s" % [f.name for f in frames])
    nodes = list(walk(app))

    displays = [n for n in nodes if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                and n.name == "Verses"]
    if len(displays) != 1:
        fail("expected one text named Verses, found %d" % len(displays))
    display = displays[0]
    shown = display_text(display)
    if not VERSE.match(shown):
        fail("the display reads %r, not a verse" % shown)
    print("verse on show: " + shown)

    buttons = [n.name for n in nodes
               if n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON,
                                  pyatspi.ROLE_CHECK_BOX)
               and n.parent is not None and n.parent.getRole() == pyatspi.ROLE_TOOL_BAR
               and n.getState().contains(pyatspi.STATE_SHOWING)]
    if buttons != ["Prev", "Next", "Select", "Random", "Flash"]:
        fail("the tool-bar buttons read %s" % buttons)
    print("tool-bar buttons: " + ", ".join(buttons))

    menu_bars = [n for n in nodes if n.getRole() == pyatspi.ROLE_MENU_BAR]
    if len(menu_bars) != 1:
        fail("expected one menu bar, found %d" % len(menu_bars))
    entries = [n for n in walk(menu_bars[0])
               if n.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
                                  pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_MENU)]
    nameless = [e for e in entries if not e.name.strip() or "&" in e.name]
    if nameless:
        fail("menu entries without a clean name: %s" % [e.name for e in nameless])
    names = {e.name for e in entries}
    # An entry with a shortcut says its key after a tab; a screen reader reads no shortcut hint.
    for wanted in ("File", "Exit", "Next\tN", "Previous\tP", "Flash\tF", "About", "Read me",
                   "Kestrane", "Copy\tCtrl+C"):
        if wanted not in names:
            fail("no menu entry named %r among %s" % (wanted, sorted(names)))
    # A checkable entry reads as a check box whether its mark is set or not.
    checks = {e.name: e.getState().contains(pyatspi.STATE_CHECKED) for e in entries
              if e.getRole() == pyatspi.ROLE_CHECK_BOX}
    wanted = {"Flash\tF": False, "Tool Bar": True, "Status Bar": True, "Hide menu": False}
    if any(checks.get(name) != checked for name, checked in wanted.items()):
        fail("the checkable entries read %s" % checks)
    print("menu entries: %d, all named" % len(entries))

    heard = []

    def on_insert(event):
        if event.source == display and str(event.any_data).strip():
            heard.append(str(event.any_data).strip())

    pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
    # The reader learns of a new listener over the bus; give it a moment before pressing.
    pump(1.0)

    next_button = [n for n in nodes if n.name == "Next"
                   and n.parent is not None and n.parent.getRole() == pyatspi.ROLE_TOOL_BAR][0]
    action = next_button.queryAction()
    presses = {action.getName(i): i for i in range(action.nActions)}
    press = presses.get("Press", presses.get("press", 0))

    def expect_one_announcement(what, act):
        before = display_text(display)
        heard.clear()
        act()
        if not pump(10, lambda: heard and display_text(display) != before):
            fail("%s: no announcement heard (display now %r)" % (what, display_text(display)))
        pump(1.0)  # anything said twice comes within this time
        now = display_text(display)
        if heard != [now]:
            fail("%s: heard %s while %r is on show" % (what, heard, now))
        print("%s: announced once: %s" % (what, now))
        return now

    shown = expect_one_announcement("Next button", lambda: action.doAction(press))
    jumped = expect_one_announcement(
        "three digits",
        lambda: subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "--delay",
                                "80", "3", "0", "7"], check=True))
    if not jumped.startswith("III,7."):
        fail("the three digits 3 0 7 showed %r" % jumped)
    pyatspi.Registry.deregisterEventListener(on_insert, "object:text-changed:insert")
    print("accessibility check passed")


if __name__ == "__main__":
    main()

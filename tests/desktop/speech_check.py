#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running reader by keys and checks, in Orca's debug log, what Orca speaks: the first
verse at start-up, the next one after N, verse III,7 after 3 0 7, the verses flash mode puts on
show, flash mode going off, and the whole book's short announcement; then checks that Down and
Ctrl+Down scroll the whole book, and that checkable menu entries read as check boxes.

Usage: speech_check.py ORCA_LOG READER_PID WINDOW_ID VERSES_DIR"""
import os
import re
import subprocess
import sys
import time

import pyatspi

from atspi_reader import fail, find_application, find_display

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\{.*\})?\s*$")
REFERENCE = re.compile(r"^(I|II|III|IV|V),([1-9]|[1-5][0-9]|6[0-5])\.")
CHAPTERS = ["I", "II", "III", "IV", "V"]


def words(text):
    return " ".join(text.split())


def load_verses(folder):
    verses = {}
    for number, chapter in enumerate(CHAPTERS, start=1):
        with open(os.path.join(folder, "chapter%d.txt" % number), encoding="utf-8") as lines:
            for line in lines:
                found = REFERENCE.match(line)
                if found:
                    verses[(found.group(1), int(found.group(2)))] = words(line)
    if len(verses) != 325:
        fail("read %d verses from %s" % (len(verses), folder))
    return verses


def following(reference):
    chapter, verse = reference
    if verse < 65:
        return chapter, verse + 1
    return CHAPTERS[(CHAPTERS.index(chapter) + 1) % 5], 1


class Listener:
    """Reads what Orca has spoken so far; every step looks only at what came after its key."""

    def __init__(self, log):
        self.log = log
        self.spoken = []
        self.mark = 0

    def read(self):
        with open(self.log, encoding="utf-8", errors="replace") as lines:
            self.spoken = [m.group(1) for m in map(SPOKEN.search, lines) if m]

    def since_mark(self):
        self.read()
        return self.spoken[self.mark:]

    def set_mark(self):
        self.read()
        self.mark = len(self.spoken)

    def wait_for(self, what, test, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            heard = self.since_mark()
            result = test(heard)
            if result:
                return result
            time.sleep(0.1)
        fail("%s: not heard within %d seconds; Orca said %s" % (what, seconds, self.since_mark()))


class Verses:
    def __init__(self, book):
        self.book = book

    def spoken_verse(self, text):
        """The reference of a verse spoken in full, starting with its reference."""
        found = REFERENCE.match(text)
        if not found:
            return None
        reference = (found.group(1), int(found.group(2)))
        return reference if words(text) == self.book[reference] else None

    def all_in(self, heard):
        return [r for r in map(self.spoken_verse, heard) if r]

    def partial(self, heard):
        """Spoken lines that start like a verse but are not one in full."""
        return [t for t in heard if REFERENCE.match(t) and not self.spoken_verse(t)]


def press(window, *keys):
    # Activated only when it is not: the window manager's answer to a needless activation can
    # arrive after the keys and close a menu they have just opened.
    active = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                            timeout=20).stdout.strip()
    if active != window:
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=20)
    subprocess.run(["xdotool", "key", "--delay", "120", *keys], check=True, timeout=20)


def name(reference):
    return "%s,%d" % reference


def top_offset(display):
    """The position in the text of the character at the display's top left corner."""
    extents = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return display.queryText().getOffsetAtPoint(extents.x + 8, extents.y + 8,
                                                 pyatspi.DESKTOP_COORDS)


def wait_until(test, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if test():
            return True
        time.sleep(0.1)
    return test()


def main():
    log, pid, window, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    verses = Verses(load_verses(folder))
    listener = Listener(log)

    first = listener.wait_for("the first verse at start-up",
                              lambda heard: verses.all_in(heard)[:1])[0]
    print("start-up: %s" % verses.book[first])

    listener.set_mark()
    press(window, "n")
    wanted = following(first)
    listener.wait_for("verse %s after N" % name(wanted),
                      lambda heard: wanted in verses.all_in(heard))
    print("N: %s" % verses.book[wanted])

    listener.set_mark()
    press(window, "3", "0", "7")
    listener.wait_for("verse III,7 after 3 0 7",
                      lambda heard: ("III", 7) in verses.all_in(heard))
    print("3 0 7: %s" % verses.book[("III", 7)])

    listener.set_mark()
    press(window, "f")
    listener.wait_for("the flash speed question", lambda heard: any(
        "Flash interval" in line for line in heard))
    subprocess.run(["xdotool", "type", "--delay", "120", "2"], check=True, timeout=20)
    subprocess.run(["xdotool", "key", "Return"], check=True, timeout=20)
    listener.wait_for("flash mode going on", lambda heard: any(
        line.startswith("Flash on") for line in heard))
    flashed = listener.wait_for("three verses in flash mode", lambda heard: (
        lambda shown: shown if len(shown) >= 3 else None)(verses.all_in(
            heard[[i for i, line in enumerate(heard) if line.startswith("Flash on")][0]:])))
    order = [(CHAPTERS.index(c), v) for c, v in flashed]
    if order != sorted(order) or len(set(order)) != len(order):
        fail("flash mode spoke verses out of order: %s" % [name(r) for r in flashed])
    print("flash: %s" % ", ".join(name(r) for r in flashed))

    listener.set_mark()
    press(window, "f")
    listener.wait_for("flash mode going off", lambda heard: any(
        line.startswith("Flash off") for line in heard))
    time.sleep(1)
    said = [line for line in listener.since_mark() if line.startswith("Flash off")]
    if len(said) != 1:
        fail("after F, Orca said %s" % listener.since_mark())
    print("F again: Flash off")
    bad = verses.partial(listener.spoken)
    if bad:
        fail("verses spoken only in part: %s" % bad)

    listener.set_mark()
    press(window, "a")
    announced = listener.wait_for("the whole book", lambda heard: [
        line for line in heard if "whole book" in line])
    if any(len(line) > 200 for line in listener.since_mark()):
        fail("the whole book was read out at length: %s" % listener.since_mark())
    print("A: %s" % announced[0])

    display = find_display(find_application(pid))
    top = top_offset(display)
    press(window, "Down")
    if not wait_until(lambda: top_offset(display) > top):
        fail("Down did not scroll the whole book (top at %d)" % top_offset(display))
    line = top_offset(display) - top
    top = top_offset(display)
    press(window, "ctrl+Down")
    if not wait_until(lambda: top_offset(display) > top + line):
        fail("Ctrl+Down did not scroll by more than a line (top from %d to %d)"
             % (top, top_offset(display)))
    print("Down and Ctrl+Down scroll the whole book")

    # A checkable menu entry reads as a check box, its mark clear or set. xdotool presses the
    # menu's letter straight after Alt: while Orca listens, the press of Alt then reaches the
    # reader only after the menu has opened, and the menu must not close on it.
    for menu, first, downs, entry, state in (("alt+v", "Next", 4, "Flash", "not checked"),
                                             ("alt+o", "Color", 3, "Tool Bar", "checked")):
        listener.set_mark()
        press(window, menu)
        listener.wait_for("the menu's first entry, %s" % first, lambda heard: [
            line for line in heard if line.startswith(first)])
        press(window, *["Down"] * downs)
        read = listener.wait_for("the %s entry" % entry, lambda heard: [
            line for line in heard if line.startswith(entry)])[-1]
        if not read.rstrip(".").endswith("check box " + state):
            fail("the %s entry was read %r" % (entry, read))
        # The menu is read as part of the reader's window, not as a window of its own.
        heard = listener.since_mark()
        opening = heard[:heard.index(read)]
        if any(line.endswith("frame.") for line in opening):
            fail("opening the menu was read %s" % opening)
        print("%s: %s" % (entry, read))
        # Out of the menu and the menu bar, back to the page, which Orca names.
        listener.set_mark()
        press(window, "Escape", "Escape")
        listener.wait_for("the page after the menu", lambda heard: [
            line for line in heard if line.endswith("on show frame.")])
    print("speech check passed")


if __name__ == "__main__":
    main()

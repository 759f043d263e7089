#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Waits until the reader's display, read through the accessibility bus, begins with what the
pattern says, and prints its first line; fails with what it reads after twenty seconds.

Usage: read_display.py PID PATTERN"""
import re
import sys
import time

from atspi_reader import fail, find_application, find_display


def main():
    pid, pattern = int(sys.argv[1]), re.compile(sys.argv[2])
    display = find_display(find_application(pid))
    deadline = time.monotonic() + 20
    while True:
        text = display.queryText()
        shown = text.getText(0, text.characterCount).strip()
        if pattern.match(shown):
            print(shown.splitlines()[0])
            return
        if time.monotonic() > deadline:
            fail("the display reads %r" % shown[:200])
        time.sleep(0.1)


if __name__ == "__main__":
    main()

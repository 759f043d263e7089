# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the desktop checks share: failing with a message, and finding the reader on the
accessibility bus by its process id."""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_application(pid, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    fail("the reader never appeared on the accessibility bus")


def find_display(app, seconds=20):
    """The reader's text display, named "Verses"."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = pyatspi.findDescendant(
            app, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
            and n.name == "Verses")
        if found:
            return found
        time.sleep(0.2)
    fail("the reader's display is not on the accessibility bus")

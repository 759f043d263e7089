#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the skip wrapper, tests/requires.sh, itself: a test whose part of a desktop is missing
is skipped (status 77, "SKIP: <reason>") in a packager's build and fails where the test script
says it provides the part (QUORVEL_REQUIRE_DESKTOP=1); a test whose parts are there runs, and its
own status is the verdict. Programs are stood in for by scripts in folders put on PATH, and the
Python asked for pyatspi by one named in QUORVEL_REQUIRES_PYTHON. Prints each case that goes
wrong and fails if there is one.

Usage: requires_check.py REQUIRES_SH"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

wrapper = sys.argv[1]
launcher = Path("/usr/libexec/at-spi-bus-launcher")
# The command under test says it ran and ends with a status of its own.
ran_status = 5
command = ["/bin/sh", "-c", f"echo ran; exit {ran_status}"]

# Each case: name, needs, environment, the status expected, and what standard output (status 77)
# or standard error (any other refusal) must hold; the command runs only for ran_status. "bare"
# and "desktop" are the PATHs without and with the programs the needs look for.
skipped, failed = 77, 1
cases = [
    ("a missing X server skips with its reason", ["x11"], {}, skipped,
     "SKIP: no X server (DISPLAY is not set)"),
    ("a missing X server fails where the test script provides one", ["x11"],
     {"QUORVEL_REQUIRE_DESKTOP": "1"}, failed, "FAIL: no X server"),
    ("an X server runs the test, whose status is the verdict", ["x11"], {"DISPLAY": ":99"},
     ran_status, ""),
    ("a missing compositor skips with its reason", ["wayland"], {}, skipped,
     "SKIP: no Wayland compositor (WAYLAND_DISPLAY is not set)"),
    ("a missing compositor fails where the test script provides one", ["wayland"],
     {"QUORVEL_REQUIRE_DESKTOP": "1"}, failed, "FAIL: no Wayland compositor"),
    ("a compositor runs the test", ["wayland"], {"WAYLAND_DISPLAY": "wayland-9"}, ran_status, ""),
    ("a missing screen reader skips with its reason", ["screen-reader"], {"PATH": "bare"},
     skipped, "SKIP: no screen reader (orca and speech-dispatcher)"),
    ("a missing screen reader fails where the test script provides one", ["screen-reader"],
     {"PATH": "bare", "QUORVEL_REQUIRE_DESKTOP": "1"}, failed, "FAIL: no screen reader"),
    ("a screen reader runs the test", ["screen-reader"], {"PATH": "desktop"}, ran_status, ""),
    ("a Python without pyatspi skips the accessibility tests", ["atspi"],
     {"PATH": "desktop", "QUORVEL_REQUIRES_PYTHON": "without-pyatspi"}, skipped,
     "SKIP: no accessibility bus"),
    ("a Python without pyatspi fails where the test script provides the bus", ["atspi"],
     {"PATH": "desktop", "QUORVEL_REQUIRES_PYTHON": "without-pyatspi",
      "QUORVEL_REQUIRE_DESKTOP": "1"}, failed, "FAIL: no accessibility bus"),
    ("a Python with pyatspi runs the accessibility tests", ["atspi"],
     {"PATH": "desktop", "QUORVEL_REQUIRES_PYTHON": "with-pyatspi"}, ran_status, ""),
    ("a missing D-Bus session skips the accessibility tests", ["atspi"],
     {"PATH": "bare", "QUORVEL_REQUIRES_PYTHON": "with-pyatspi"}, skipped,
     "SKIP: no accessibility bus"),
    ("only 1 says the test script provides the part", ["x11"], {"QUORVEL_REQUIRE_DESKTOP": "0"},
     skipped, "SKIP: no X server"),
    ("the missing one of several needs is named", ["x11", "wayland"], {"DISPLAY": ":99"},
     skipped, "SKIP: no Wayland compositor"),
    ("an unknown need is an error, not a skip", ["printer"], {"DISPLAY": ":99"}, 2,
     "unknown need 'printer'"),
]


def stand_in(folder, name, script):
    path = folder / name
    path.write_text("#!/bin/sh\n" + script)
    path.chmod(0o755)
    return str(path)


problems = []
with tempfile.TemporaryDirectory() as scratch:
    root = Path(scratch)
    paths = {"bare": root / "bare", "desktop": root / "desktop"}
    for folder in paths.values():
        folder.mkdir()
    for name in ("orca", "speech-dispatcher", "dbus-run-session"):
        stand_in(paths["desktop"], name, "exit 0\n")
    # Pythons that answer the wrapper's question as one with and one without pyatspi do; asked
    # anything else, they fail, so that a changed question is not taken for an answer.
    pythons = {
        "with-pyatspi": stand_in(root, "with-pyatspi",
                                 '[ "$1 $2" = "-c import pyatspi" ] && exit 0\nexit 3\n'),
        "without-pyatspi": stand_in(
            root, "without-pyatspi",
            '[ "$1 $2" = "-c import pyatspi" ] && '
            '{ echo "ModuleNotFoundError: No module named \'pyatspi\'" >&2; exit 1; }\nexit 3\n'),
    }
    for name, needs, settings, status, said in cases:
        if "atspi" in needs and not os.access(launcher, os.X_OK):
            print(f"not checked, {launcher} is missing: {name}")
            continue
        environment = {"HOME": scratch, **settings}
        environment["PATH"] = str(paths[settings.get("PATH", "bare")])
        if "QUORVEL_REQUIRES_PYTHON" in settings:
            environment["QUORVEL_REQUIRES_PYTHON"] = pythons[settings["QUORVEL_REQUIRES_PYTHON"]]
        result = subprocess.run(["/bin/bash", wrapper, *needs, "--", *command],
                                env=environment, capture_output=True, text=True, timeout=60)
        ran = result.stdout.startswith("ran")
        stream = result.stdout if status == skipped else result.stderr
        if result.returncode != status:
            problems.append(f"{name}: status {result.returncode}, not {status}")
        elif ran != (status == ran_status):
            problems.append(f"{name}: the test {'ran' if ran else 'did not run'}")
        elif said and said not in stream:
            problems.append(f"{name}: {said!r} not said in {stream!r}")

for problem in problems:
    print(problem)
print(f"{len(cases) - len(problems)} of {len(cases)} cases as they should be")
sys.exit(1 if problems else 0)

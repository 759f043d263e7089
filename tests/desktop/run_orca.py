#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the Orca screen reader with its debug log, where it writes every string it speaks as a
"SPEECH OUTPUT" line. Orca's own launcher ends every other copy of Orca its user runs (or, without
--replace, refuses to start beside one); started this way it leaves a reader's own screen reader
alone.

Usage: run_orca.py LOG_FILE SETTINGS_DIR"""
import sys


def main():
    log, settings_dir = sys.argv[1], sys.argv[2]
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1)
    from orca import orca
    manager = orca.getSettingsManager()
    manager.activate(settings_dir, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())

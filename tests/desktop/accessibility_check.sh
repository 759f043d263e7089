#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the reader on the desktop under a private D-Bus session with the accessibility bus on,
# and reads and listens to it through AT-SPI as a screen reader does.
# Needs DISPLAY: a real X server with a window manager.
# Usage: accessibility_check.sh PROGRAM WORK_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${QUORVEL_IN_PRIVATE_BUS:-}" ]; then
    exec env QUORVEL_IN_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$here/start_reader.sh"
# The platform's bridge speaks on the accessibility bus whether or not a desktop asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_reader "$1" "$2" '[Quorvel]\nHeight=300\nWidth=500\nTop=40\nLeft=40\nStay on Top=0\n'
# The distribution's own Python: the AT-SPI bindings come from its packages.
/usr/bin/python3 -B "$here/accessibility_check.py" "$reader_pid" "$reader_window"

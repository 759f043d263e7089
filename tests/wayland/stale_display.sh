#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The reader started on a Wayland session whose DISPLAY names an X server that is not there, as a
# variable left behind by an XWayland that stopped: it must start on Wayland, with nothing on
# standard error. The display is the first from 57 up with no socket in /tmp/.X11-unix.
# Usage: stale_display.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/servers.sh"
program="$1"
reader_workspace "$program"

number=57
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
# As a desktop session starts it: no platform named, a Wayland session with an X display.
unset QT_QPA_PLATFORM
export DISPLAY=":$number" XDG_SESSION_TYPE=wayland HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config" QUORVEL_FIRST_PAINT_PROBE=1
(cd "$work" && exec ./quorvel >"$work/out.log" 2>"$work/err.log") &
pid=$!
if ! await_first_paint "$pid" "$work/out.log"; then
    cat "$work/err.log" >&2
    echo "FAIL: with DISPLAY=$DISPLAY (no such server) the first verse was never painted" >&2
    exit 1
fi
settle_after_paint
end_program "$pid" || exit 1
if [ "$ended_status" -ne 0 ]; then
    cat "$work/err.log" >&2
    echo "FAIL: the reader ended with status $ended_status" >&2
    exit 1
fi
if [ -s "$work/err.log" ]; then
    echo "FAIL: with DISPLAY=$DISPLAY (no such server) the reader wrote on standard error:" >&2
    cat "$work/err.log" >&2
    exit 1
fi
echo "With DISPLAY=$DISPLAY and no such server, the reader started on Wayland and said nothing."

# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The reader itself started natively on a Wayland compositor (scripts/wayland.sh), three times
# over one settings file: each run waits for the first verse painted, ends the reader as a logout
# does and reads the file back. The place saved in an X11 session and the size must come back
# unchanged every time, under a tiling compositor too, which shows the window in a tile.
# Usage: reader_cycles.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/servers.sh"
program="$1"
reader_workspace "$program"
printf '[Quorvel]\nHeight=400\nWidth=500\nTop=150\nLeft=200\nStay on Top=1\n' >"$work/Quorvel.ini"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=wayland
export QUORVEL_FIRST_PAINT_PROBE=1

for run in 1 2 3; do
    (cd "$work" && exec ./quorvel >"$work/reader.log" 2>&1) &
    pid=$!
    if ! await_first_paint "$pid" "$work/reader.log"; then
        cat "$work/reader.log" >&2
        echo "FAIL: run $run: the first verse was never painted" >&2
        exit 1
    fi
    settle_after_paint
    end_program "$pid" || exit 1
    status="$ended_status"
    if [ "$status" -ne 0 ]; then
        cat "$work/reader.log" >&2
        echo "FAIL: run $run: the reader ended with status $status" >&2
        exit 1
    fi
    for key in 'Left=200' 'Top=150' 'Width=500' 'Height=400' 'Stay on Top=1'; do
        if ! grep -qx "$key" "$work/Quorvel.ini"; then
            echo "FAIL: run $run: $key is no longer in the settings file:" >&2
            cat "$work/Quorvel.ini" >&2
            exit 1
        fi
    done
done
echo "The place, size and Stay on top came back unchanged over 3 runs."

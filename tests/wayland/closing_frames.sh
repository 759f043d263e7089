#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The reader ended as a logout ends it 30 ms after its first verse is painted, when the
# compositor's answer to that frame has come in, while the thread that takes the answer is held
# back as it frees it (FrameAnswerDelay): the window must wait for it before it closes. Each run
# must end with status 0.
# Usage: closing_frames.sh PROGRAM DELAY_LIBRARY [RUNS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/servers.sh"
program="$1"
delay="$2"
runs="${3:-16}"
reader_workspace "$program"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=wayland
export QUORVEL_FIRST_PAINT_PROBE=1

failed=0
for run in $(seq "$runs"); do
    (cd "$work" && LD_PRELOAD="$delay" exec ./quorvel >"$work/out.log" 2>"$work/err.log") &
    pid=$!
    if ! await_first_paint "$pid" "$work/out.log"; then
        cat "$work/err.log" >&2
        echo "FAIL: run $run: the first verse was never painted" >&2
        exit 1
    fi
    sleep 0.03
    end_program "$pid" || exit 1
    if [ "$ended_status" -ne 0 ]; then
        tail -n 3 "$work/err.log" >&2
        echo "run $run: the reader ended with status $ended_status" >&2
        failed=$((failed + 1))
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "FAIL: $failed of $runs readers ended while a frame's answer was being taken in" >&2
    exit 1
fi
echo "$runs readers ended just after their first paint, each with status 0."

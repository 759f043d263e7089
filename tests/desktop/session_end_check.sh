#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Ends the reader the ways a session does, after the reader resized its window: SIGTERM (a logout
# or a service manager), SIGHUP (a closed terminal), SIGINT (Ctrl+C), and a signal while a question
# is open, and a logout's SIGTERM and SIGHUP together, back to back or a fraction of a millisecond
# apart. Each must end it as its close box does: the settings file written once, with the new
# size, and exit status 0. A settings file it may not write ends it with status 1 and the reason
# in its output, at once, with no notice waiting for an answer.
# Needs DISPLAY: a real X server with a window manager.
# Usage: session_end_check.sh PROGRAM WORK_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/start_reader.sh"
program="$1" work_root="$2"

# name | signals sent | keys typed first | seconds between the signals (none: back to back)
rows=(
    "a logout sends TERM|TERM||"
    "a closed terminal sends HUP|HUP||"
    "Ctrl+C sends INT|INT||"
    "a logout sends TERM and HUP back to back|TERM HUP||"
    "HUP 0.2 ms after TERM|TERM HUP||0.0002"
    "HUP 2 ms after TERM|TERM HUP||0.002"
    "TERM with the Select Verse question open|TERM|s|"
    "TERM with the settings unwritable|TERM||"
)

failures=0
for row in "${rows[@]}"; do
    IFS='|' read -r name signals keys gap <<<"$row"
    work="$work_root/${name// /-}"
    start_reader "$program" "$work" \
        '[Quorvel]\nHeight=300\nWidth=500\nTop=40\nLeft=40\nStay on Top=0\n'
    before="$(cat "$work/Quorvel.ini")"
    unwritable=no
    if [[ "$name" == *unwritable* ]]; then
        unwritable=yes
        chmod 444 "$work/Quorvel.ini"
    fi

    # Every finished save renames its temporary file over the settings file.
    inotifywait -m -e moved_to,close_write --format '%e %f' "$work" >"$work/writes" \
        2>"$work/inotify.log" &
    watcher=$!
    for _ in $(seq 50); do
        grep -q 'Watches established' "$work/inotify.log" && break
        sleep 0.1
    done

    # The change a reader makes: a smaller window.
    xdotool windowactivate --sync "$reader_window" windowsize --sync "$reader_window" 420 260
    sleep 0.5
    if [ -n "$keys" ]; then
        xdotool key --clearmodifiers $keys
        timeout 10 xdotool search --sync --onlyvisible --pid "$reader_pid" --name '^Select Verse$' \
            >/dev/null || echo "  (the question did not show)"
    fi
    if [ -z "$gap" ]; then
        for signal in $signals; do
            kill -s "$signal" "$reader_pid"
        done
    else
        # A fraction of a millisecond is shorter than starting a program takes.
        /usr/bin/python3 -c 'import os, signal, sys, time
pid, gap = int(sys.argv[1]), float(sys.argv[2])
for i, name in enumerate(sys.argv[3:]):
    if i:
        time.sleep(gap)
    os.kill(pid, getattr(signal, "SIG" + name))' "$reader_pid" "$gap" $signals
    fi

    for _ in $(seq 150); do
        kill -0 "$reader_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$reader_pid" 2>/dev/null; then
        kill -KILL "$reader_pid"
        status="still running after 15 s"
    fi
    status_code=0
    wait "$reader_pid" || status_code=$?
    status="${status:-exit status $status_code}"
    sleep 0.2
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    saves="$(grep -c 'MOVED_TO Quorvel.ini$' "$work/writes" || true)"
    after="$(cat "$work/Quorvel.ini")"

    echo "== $name: $status, saved $saves time(s)"
    echo "   before: $(echo "$before" | tr '\n' ' ')"
    echo "   after:  $(echo "$after" | tr '\n' ' ')"
    problems=()
    if [ "$unwritable" = yes ]; then
        [ "$status" = "exit status 1" ] || problems+=("ended with $status")
        [ "$after" = "$before" ] || problems+=("the settings file changed")
        grep -q "Unable to write to $work/Quorvel.ini" "$work/reader.log" ||
            problems+=("the reason is not in its output")
    else
        [ "$status" = "exit status 0" ] || problems+=("ended with $status")
        [ "$saves" = 1 ] || problems+=("saved $saves times")
        grep -qx 'Width=500' <<<"$after" && problems+=("the new width was not saved")
        grep -qx 'Font Name=.*' <<<"$after" || problems+=("the look was not saved")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        echo "FAIL: $name: ${problems[*]}" >&2
        failures=$((failures + 1))
    fi
    unset status
done
trap - EXIT
[ "$failures" -eq 0 ] || exit 1
echo "every ending signal, alone or with others, ended the reader once, saving where it could"

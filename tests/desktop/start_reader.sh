# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a copy of the reader on the desktop in DISPLAY, with its own settings file beside it,
# and waits for its window. Sourced by the desktop checks; sets reader_pid and reader_window.
# Usage: start_reader PROGRAM WORK_DIR SETTINGS_TEXT
start_reader() {
    local program="$1" work="$2" settings="$3"
    rm -rf "$work"
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    # A copy keeps the settings file beside it away from the build's own program.
    cp "$program" "$work/quorvel"
    printf '%b' "$settings" >"$work/Quorvel.ini"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
    export QT_QPA_PLATFORM=xcb
    # Started as a desktop starts a program: a shell's background job would ignore SIGINT.
    (cd "$work" && exec env --default-signal ./quorvel >"$work/reader.log" 2>&1) &
    reader_pid=$!
    # A reader that does not end within five seconds of SIGTERM is killed, never left running.
    trap 'kill "$reader_pid" 2>/dev/null && for _ in $(seq 50); do
        kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$reader_pid" 2>/dev/null || true' EXIT
    reader_window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$reader_pid" \
        --name '^Vashendral$' | head -n 1)" || true
    if [ -z "$reader_window" ]; then
        cat "$work/reader.log" >&2
        echo "FAIL: the reader's window did not appear on $DISPLAY" >&2
        exit 1
    fi
}

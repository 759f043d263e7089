# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starting and stopping the private servers the test scripts run beside a command (an X server, a
# window manager, a compositor, a print server). Sourced; defines functions only.

# stop_server PID: ends a server this script started and waits for it. Nothing for an empty PID.
stop_server() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# await_server PID TEST...: waits up to ten seconds for the command TEST to succeed, giving up
# early when the server PID has ended. Its status is the last try's.
await_server() {
    local pid="$1"
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    "$@"
}

# await_first_paint PID LOG: waits up to twenty seconds for the program PID, started with
# QUORVEL_FIRST_PAINT_PROBE=1 and its standard output in LOG, to report its first paint. Fails
# when the program ends first or never reports it; a program still running is then killed.
await_first_paint() {
    local pid="$1" log="$2"
    for _ in $(seq 200); do
        grep -q '^first-paint ' "$log" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}

# reader_workspace PROGRAM: a temporary folder for one test's reader, in which an ordinary user
# running the tests may write: the program copied in beside its settings file, and an empty home.
# Sets work to the folder, which is removed when the script ends.
reader_workspace() {
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home"
    cp "$1" "$work/quorvel"
}

# settle_after_paint: waits a moment after a first paint, for a Wayland compositor to answer the
# frames of the start before a test ends the program. Qt 6.4's Wayland client takes a frame's
# answer on a thread of its own and frees it there while closing the window frees it too; the
# reader waits for the answer as it closes (tests/wayland/closing_frames.sh shows it), and the
# tests that are about its saved settings and its start wait too, so that what is left of that
# race in Qt (later versions take a lock there) never decides their verdict.
settle_after_paint() {
    sleep 0.3
}

# end_program PID [SECONDS]: ends a program this script started, as a session ends it (SIGTERM),
# and waits up to SECONDS (10) for it. One still running then is killed and the call fails: a
# test must never leave a program running, nor pass over one that would not end. The program's
# status is left in ended_status.
end_program() {
    local pid="$1" bound="${2:-10}"
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq $((bound * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "FAIL: the program (pid $pid) was still running $bound s after SIGTERM: killed" >&2
        return 1
    fi
    ended_status=0
    wait "$pid" 2>/dev/null || ended_status=$?
}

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

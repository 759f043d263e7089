#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command as a client of a private headless Wayland compositor (weston, drawing in
# memory): a runtime directory of its own (mode 0700), a socket name of its own, then the command
# with WAYLAND_DISPLAY and XDG_RUNTIME_DIR set and QT_QPA_PLATFORM=wayland, and no X display.
# The compositor is ended by its process id when the command ends, also when it fails or the
# script is interrupted. The command's exit status is the script's.
#
#   scripts/wayland.sh [--] command [arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

if [ "${1:-}" = "--" ]; then shift; fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--] command [arguments...]" >&2
    exit 2
fi
if ! command -v weston >/dev/null; then
    echo "wayland.sh: weston is missing (scripts/deps.sh lists the packages)" >&2
    exit 1
fi

work="$(mktemp -d)"
weston_pid=""
stop_compositor() {
    stop_server "$weston_pid"
    rm -rf "$work"
}
trap stop_compositor EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Wayland clients and the compositor refuse a runtime directory others can enter.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
socket="quorvel-wayland-$$"
# No configuration of the user's own comes in; the desktop shell gives windows the usual frames.
XDG_CONFIG_HOME="$work/config" weston --backend=headless-backend.so --use-pixman \
    --width=1280 --height=1024 --socket="$socket" --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
if ! await_server "$weston_pid" test -S "$XDG_RUNTIME_DIR/$socket"; then
    echo "wayland.sh: weston did not start:" >&2
    cat "$work/weston.log" >&2
    exit 1
fi

echo "wayland.sh: weston on $socket (headless)"
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"

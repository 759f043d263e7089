#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command as a client of a private headless sway, a tiling compositor: a runtime
# directory of its own (mode 0700), then the command with WAYLAND_DISPLAY, SWAYSOCK and
# XDG_RUNTIME_DIR set and QT_QPA_PLATFORM=wayland, and no X display. One output of 1280 x 800 and
# sway's default layout, which tiles every window; a window whose Wayland app id ends in
# "-floating" floats instead, at the size it asks for. The compositor is ended by its process id
# when the command ends, also when it fails or the script is interrupted. The command's exit
# status is the script's.
#
# sway refuses to run as the superuser: run this as an ordinary user, or, as the superuser,
# through scripts/as-ordinary-user.sh BUILD_DIR bash scripts/sway.sh -- command...
#
#   scripts/sway.sh [--] command [arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

if [ "${1:-}" = "--" ]; then shift; fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--] command [arguments...]" >&2
    exit 2
fi
if ! command -v sway >/dev/null; then
    echo "sway.sh: sway is missing (scripts/deps.sh lists the packages)" >&2
    exit 1
fi
if [ "$(id -u)" = 0 ]; then
    echo "sway.sh: sway does not run as the superuser; run this through" \
        "scripts/as-ordinary-user.sh BUILD_DIR bash $0 -- ..." >&2
    exit 1
fi

work="$(mktemp -d)"
sway_pid=""
stop_compositor() {
    stop_server "$sway_pid"
    rm -rf "$work"
}
trap stop_compositor EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cat >"$work/config" <<'EOF'
output HEADLESS-1 resolution 1280x800
xwayland disable
for_window [app_id="-floating$"] floating enable
EOF
# Drawing in memory, with no input devices and no configuration of the user's own.
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    XDG_CONFIG_HOME="$work/xdg" sway -c "$work/config" >"$work/sway.log" 2>&1 &
sway_pid=$!
# The first socket in the runtime directory matching PATTERN, by name.
socket_of() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/$1; do
        [ -S "$socket" ] && echo "$socket" && return 0
    done
    return 1
}
if ! await_server "$sway_pid" socket_of 'wayland-[0-9]' >/dev/null ||
    ! await_server "$sway_pid" socket_of 'sway-ipc.*.sock' >/dev/null; then
    echo "sway.sh: sway did not start:" >&2
    cat "$work/sway.log" >&2
    exit 1
fi

socket="$(basename "$(socket_of 'wayland-[0-9]')")"
echo "sway.sh: sway on $socket (headless, 1280x800)"
export WAYLAND_DISPLAY="$socket" SWAYSOCK="$(socket_of 'sway-ipc.*.sock')"
export XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"

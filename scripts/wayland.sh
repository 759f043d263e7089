#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command as a client of a private headless Wayland compositor, drawing in memory: a
# runtime directory of its own (mode 0700), a socket of its own, then the command with
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR set and QT_QPA_PLATFORM=wayland, and no X display. The
# compositor is ended by its process id when the command ends, also when it fails or the script
# is interrupted. The command's exit status is the script's.
#
# weston (the default) floats every window, on a 1280 x 1024 output. sway is a tiling compositor,
# on one 1280 x 800 output with its default layout, which tiles every window but one whose
# Wayland app id ends in "-floating"; the command also gets SWAYSOCK, for swaymsg. sway refuses
# to run as the superuser: the superuser runs it through scripts/as-ordinary-user.sh BUILD_DIR.
#
#   scripts/wayland.sh [--compositor weston|sway] [--] command [arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

compositor=weston
if [ "${1:-}" = "--compositor" ]; then
    compositor="${2:-}"
    shift 2 || true
fi
if [ "${1:-}" = "--" ]; then shift; fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--compositor weston|sway] [--] command [arguments...]" >&2
    exit 2
fi
case "$compositor" in
    weston | sway) ;;
    *) echo "wayland.sh: unknown compositor '$compositor'" >&2; exit 2 ;;
esac
if ! command -v "$compositor" >/dev/null; then
    echo "wayland.sh: $compositor is missing (scripts/deps.sh lists the packages)" >&2
    exit 1
fi
if [ "$compositor" = sway ] && [ "$(id -u)" = 0 ]; then
    echo "wayland.sh: sway does not run as the superuser; run this through" \
        "scripts/as-ordinary-user.sh BUILD_DIR bash $0 --compositor sway -- ..." >&2
    exit 1
fi

work="$(mktemp -d)"
compositor_pid=""
stop_compositor() {
    stop_server "$compositor_pid"
    rm -rf "$work"
}
trap stop_compositor EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Wayland clients and the compositor refuse a runtime directory others can enter. No
# configuration of the user's own comes in.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
socket="quorvel-wayland-$$"
if [ "$compositor" = weston ]; then
    # The desktop shell gives windows the usual frames.
    XDG_CONFIG_HOME="$work/config" weston --backend=headless-backend.so --use-pixman \
        --width=1280 --height=1024 --socket="$socket" --idle-time=0 --no-config \
        >"$work/compositor.log" 2>&1 &
else
    cat >"$work/sway.config" <<'CONFIG'
output HEADLESS-1 resolution 1280x800
xwayland disable
for_window [app_id="-floating$"] floating enable
CONFIG
    # sway names its socket itself, after the first free wayland-N.
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        XDG_CONFIG_HOME="$work/config" sway -c "$work/sway.config" >"$work/compositor.log" 2>&1 &
fi
compositor_pid=$!
# The first socket in the runtime directory matching a pattern.
socket_of() {
    local found
    for found in "$XDG_RUNTIME_DIR"/$1; do
        [ -S "$found" ] && echo "$found" && return 0
    done
    return 1
}
if [ "$compositor" = sway ]; then
    ready() { socket_of 'wayland-[0-9]*' >/dev/null && socket_of 'sway-ipc.*.sock' >/dev/null; }
else
    ready() { test -S "$XDG_RUNTIME_DIR/$socket"; }
fi
if ! await_server "$compositor_pid" ready; then
    echo "wayland.sh: $compositor did not start:" >&2
    cat "$work/compositor.log" >&2
    exit 1
fi
if [ "$compositor" = sway ]; then
    socket="$(basename "$(socket_of 'wayland-[0-9]*')")"
    export SWAYSOCK="$(socket_of 'sway-ipc.*.sock')"
fi

echo "wayland.sh: $compositor on $socket (headless)"
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed reader as its launcher does (in the launcher's Path=, running its Exec=)
# on the desktop in DISPLAY, chooses Help > Read me with the desktop's opener faked (it records
# what it is handed and reads the file, as an opener does), then ends the reader with SIGTERM.
# Prints what the opener was handed; fails when the window does not come, nothing is handed over
# or the reader does not end with status 0. Run by package_check.sh under scripts/desktop.sh.
# Usage: launcher_start.sh LAUNCHER WORK_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/servers.sh"
launcher="$1" work="$2"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

value() { sed -n "s/^$1=//p" "$launcher"; }
start_dir="$(value Path)" command="$(value Exec)"
[ -d "$start_dir" ] || fail "the launcher starts in '$start_dir', which is not there"

mkdir -p "$work/opener"
cat >"$work/opener/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s\n' "$1" >>"$QUORVEL_OPENED"
case "$1" in
file://*) cat "${1#file://}" >"$QUORVEL_OPENED.file" ;;
esac
OPENER
chmod 755 "$work/opener/xdg-open"
export QUORVEL_OPENED="$work/opened"
rm -f "$QUORVEL_OPENED" "$QUORVEL_OPENED.file"

# The launcher's command is one word with no field codes; a desktop looks it up in PATH.
(cd "$start_dir" && exec env --default-signal PATH="$work/opener:$PATH" $command \
    >"$work/reader.log" 2>&1) &
reader=$!
trap 'end_program "$reader" 5 || true' EXIT
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$reader" --name '^Vashendral$' |
    head -n 1)" || true
[ -n "$window" ] || { cat "$work/reader.log" >&2; fail "the reader's window did not appear"; }

xdotool windowactivate --sync "$window" key --clearmodifiers --delay 150 alt+h r
for _ in $(seq 100); do
    [ -s "$QUORVEL_OPENED" ] && break
    sleep 0.1
done
if [ ! -s "$QUORVEL_OPENED" ]; then
    cat "$work/reader.log" >&2
    fail "Help > Read me handed nothing over"
fi
echo "Help > Read me handed over: $(cat "$QUORVEL_OPENED")"

trap - EXIT
end_program "$reader" || fail "the reader did not end on SIGTERM"
if [ "$ended_status" -ne 0 ]; then
    cat "$work/reader.log" >&2
    fail "SIGTERM ended it with status $ended_status"
fi
echo "the reader ended on SIGTERM with status 0"

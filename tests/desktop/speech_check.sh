#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Listens to the reader through a real screen reader: Orca speaking through speech-dispatcher and
# espeak-ng into a silent sound output, under a private D-Bus session with the accessibility bus
# on. Keys go to the reader through the X server; what Orca says is read from its debug log.
# Needs DISPLAY: a real X server with a window manager.
# Usage: speech_check.sh PROGRAM WORK_DIR VERSES_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${QUORVEL_IN_PRIVATE_BUS:-}" ]; then
    exec env QUORVEL_IN_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
program="$1" work="$2" verses="$3"
source "$here/start_reader.sh"

for tool in speech-dispatcher xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/listener/home" "$work/listener/runtime" "$work/listener/speechd/modules" \
    "$work/listener/orca"
chmod 700 "$work/listener/runtime"
listener="$work/listener"
# The screen reader's side gets its own home, settings and runtime folders: nothing of the
# machine's own desktop, sound or screen reader comes in, and nothing is left behind.
export HOME="$listener/home" XDG_CONFIG_HOME="$listener/home/.config" \
    XDG_DATA_HOME="$listener/home/.local/share" XDG_CACHE_HOME="$listener/home/.cache" \
    XDG_RUNTIME_DIR="$listener/runtime" GSETTINGS_BACKEND=memory
# The sound library's null output: speech is made but never played, so no sound card is needed.
echo "default_driver=null" >"$HOME/.libao"
cat >"$listener/speechd/speechd.conf" <<CONF
LogLevel 1
LogDir "$listener"
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$listener/speechd/modules/"

speechd_pid="" orca_pid="" reader_pid=""
stop_all() {
    local pid
    for pid in $reader_pid $orca_pid $speechd_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $reader_pid $orca_pid $speechd_pid; do
        # Orca may take a moment to say goodbye; after five seconds it is stopped for good.
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
}
trap stop_all EXIT

# Should this script be killed before it can stop it, the server ends on its own half a minute
# after Orca, its one client, has gone.
speech-dispatcher --run-single --timeout 30 --config-dir "$listener/speechd" \
    --communication-method unix_socket --socket-path "$listener/speechd.sock" \
    --pid-file "$listener/speechd.pid" --log-dir "$listener" >"$listener/speechd.out" 2>&1 &
speechd_pid=$!
export SPEECHD_ADDRESS="unix_socket:$listener/speechd.sock"
for _ in $(seq 100); do
    [ -S "$listener/speechd.sock" ] && break
    kill -0 "$speechd_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$listener/speechd.sock" ]; then
    cat "$listener/speechd.out" >&2
    echo "FAIL: speech-dispatcher did not start" >&2
    exit 1
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
orca_log="$listener/orca-debug.log"
/usr/bin/python3 "$here/run_orca.py" "$orca_log" "$listener/orca" >"$listener/orca.out" 2>&1 &
orca_pid=$!
# Orca is listening once it has said it is on.
for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on" "$orca_log" 2>/dev/null && break
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q "SPEECH OUTPUT: 'Screen reader on" "$orca_log" 2>/dev/null; then
    cat "$listener/orca.out" >&2
    echo "FAIL: Orca did not start" >&2
    exit 1
fi

start_reader "$program" "$work/reader" '[Quorvel]\nHeight=300\nWidth=500\nTop=40\nLeft=40\nStay on Top=0\n'
trap stop_all EXIT
timeout 150 /usr/bin/python3 -B "$here/speech_check.py" "$orca_log" "$reader_pid" "$reader_window" \
    "$verses"

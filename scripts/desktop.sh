#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command on a private X display with a window manager, as the reader meets a real
# desktop: Xvfb on a free display number, openbox on it, then the command with DISPLAY set and
# QT_QPA_PLATFORM=xcb. Both servers are ended by their process ids when the command ends, also
# when it fails or the script is interrupted. The command's exit status is the script's.
#
#   scripts/desktop.sh [--frame standard|title-only] [--] command [arguments...]
#
# --frame standard   the window manager's ordinary frame: title bar, borders and a bottom handle
# --frame title-only a title bar and nothing else: no side borders, no bottom border or handle
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

frame=standard
while [ $# -gt 0 ]; do
    case "$1" in
    --frame)
        frame="$2"
        shift 2
        ;;
    --)
        shift
        break
        ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [--frame standard|title-only] [--] command [arguments...]" >&2
    exit 2
fi

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktop.sh: $tool is missing (scripts/deps.sh lists the packages)" >&2
        exit 1
    fi
done

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
stop_desktop() {
    # The window manager first, so the server does not see it die of a lost connection.
    stop_server "$wm_pid"
    stop_server "$xvfb_pid"
    rm -rf "$work"
}
trap stop_desktop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display number itself and writes it to the file descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! await_server "$xvfb_pid" test -s "$work/display"; then
    echo "desktop.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# A private configuration, so nothing of the user's own desktop settings comes in.
mkdir -p "$work/themes"
theme=Clearlooks
if [ "$frame" = title-only ]; then
    theme=QuorvelTitleOnly
    mkdir -p "$work/themes/$theme/openbox-3"
    # The last value of a key wins: the usual look, without side borders or a bottom handle.
    {
        cat /usr/share/themes/Clearlooks/openbox-3/themerc
        echo "border.width: 0"
        echo "window.handle.width: 0"
    } >"$work/themes/$theme/openbox-3/themerc"
elif [ "$frame" != standard ]; then
    echo "desktop.sh: unknown frame '$frame'" >&2
    exit 2
fi
cat >"$work/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>$theme</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
XDG_DATA_HOME="$work" XDG_CONFIG_HOME="$work/config" \
    openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready once it has announced itself on the root window.
announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! await_server "$wm_pid" announced; then
    echo "desktop.sh: openbox did not start on $DISPLAY:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

echo "desktop.sh: $DISPLAY with openbox ($frame frame)"
export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package made from debian/ as a reader's machine meets it: its version and
# dependencies, then installs it with apt, starts the installed program without a display and sees
# a verse on show in the colours of a settings file in the user's configuration folder, and
# removes the package again, leaving none of its files behind.
# Needs root, or sudo, to install. Usage: package_check.sh DEB VERSION WORK_DIR APP_ID
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/servers.sh"
deb="$(realpath "$1")" version="$2" work="$3" app_id="$4"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "installing the package needs root or sudo"
    sudo=(sudo)
fi
if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'installed'; then
    fail "quorvel is already installed here; this check installs and removes its own"
fi

installed="" program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then end_program "$program_pid" || true; fi
    if [ -n "$installed" ]; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y quorvel \
            >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "the package's version is $(dpkg-deb -f "$deb" Version), the program's $version"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for library in libqt6widgets6 libqt6printsupport6 libc6; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
done
# SVG is drawn into PNG while building; the installed program never reads it.
! grep -q libqt6svg6 <<<"$depends" || fail "the package depends on libqt6svg6"

# Recommends left out: this machine may have no network, and the program starts without them.
installed=1
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "$deb" >"$work/apt-install.log" 2>&1 ||
    { cat "$work/apt-install.log"; fail "apt-get install failed"; }
dpkg-query -L quorvel | sort >"$work/files"

launcher="/usr/share/applications/$app_id.desktop"
[ "$(sed -n 's/^Path=//p' "$launcher")" = /usr/share/doc/quorvel ] ||
    fail "the installed launcher does not start in /usr/share/doc/quorvel"
for file in /usr/bin/quorvel /usr/share/doc/quorvel/readme.txt /usr/share/doc/quorvel/copyright \
    /usr/share/doc/quorvel/changelog.gz /usr/share/man/man1/quorvel.1.gz \
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
    grep -qxF "$file" "$work/files" || fail "the package does not install $file"
done
grep -q "<release version=\"$version\"" "/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the installed description names another release than $version"
man -w quorvel >/dev/null 2>&1 || fail "man does not find the installed manual page"

# /usr/bin cannot take the settings file, as for any reader, so the program reads its settings
# from the configuration folder: dark blue behind yellow text. root may write anywhere; the
# program then runs as an ordinary user would.
config="$work/config"
mkdir -p "$config/Quorvel" "$work/screen"
printf '[Quorvel]\nColor=8404992\nFont Color=65535\nStay on Top=0\n' >"$config/Quorvel/Quorvel.ini"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    chmod 755 "$work"
    chmod -R a+rwX "$config" "$work/screen"
fi
# The minimal platform draws into memory and, asked to, writes every frame to a file.
(cd "$work/screen" && exec env HOME="$work" XDG_CONFIG_HOME="$config" \
    QT_QPA_PLATFORM=minimal:enable_fonts QT_DEBUG_BACKINGSTORE=1 \
    "${as_user[@]}" /usr/bin/quorvel >"$work/program.log" 2>&1) &
program_pid=$!

# A verse is on show when a frame holds the settings' background and a fair amount of their text
# colour; antialiased letters leave the exact colour on their solid strokes.
seen=""
for _ in $(seq 100); do
    for frame in "$work"/screen/output*.png; do
        [ -f "$frame" ] || continue
        histogram="$(convert "$frame" -format %c histogram:info:- 2>/dev/null || true)"
        background="$(grep -F '(0,64,128' <<<"$histogram" | awk '{sum += $1} END {print sum + 0}')"
        text="$(grep -F '(255,255,0' <<<"$histogram" | awk '{sum += $1} END {print sum + 0}')"
        if [ "$background" -gt 5000 ] && [ "$text" -gt 300 ]; then
            seen="$frame: $background background pixels, $text text pixels"
            break 2
        fi
    done
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended"; }
    sleep 0.1
done
[ -n "$seen" ] || { cat "$work/program.log"; fail "no verse in the settings' colours on show"; }
echo "verse on show: $seen"
[ ! -e /usr/bin/Quorvel.ini ] || fail "a settings file appeared beside the program"
end_program "$program_pid" || fail "the program did not end on SIGTERM"
program_pid=""
echo "the program ended on SIGTERM with status $ended_status"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y quorvel \
    >"$work/apt-remove.log" 2>&1 || { cat "$work/apt-remove.log"; fail "apt-get remove failed"; }
installed=""
! dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'installed' ||
    fail "the package is still installed after its removal"
while IFS= read -r file; do
    [ -d "$file" ] && continue
    [ ! -e "$file" ] || fail "$file is left after the package's removal"
done <"$work/files"
echo "package installed with apt, started and removed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks its declared dependencies, unpacks it into a scratch root,
# starts the unpacked program without a display and sees a verse on show in the colours of a
# settings file in the user's configuration folder; then removes the scratch root.
# Usage: package_check.sh BUILD_DIR WORK_DIR APP_ID
set -euo pipefail
build="$1" work="$2" app_id="$3"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    rm -rf "$work/root"
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work/out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/quorvel_*.deb)
[ -f "${debs[0]}" ] || fail "no quorvel_*.deb in $work/out"
deb="${debs[0]}"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# One version, from project() in CMakeLists.txt: the package's, and below the description's.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "the package's version is $(dpkg-deb -f "$deb" Version), the program's $version"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for library in libqt6widgets6 libqt6printsupport6 libc6; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
done
# SVG is drawn into PNG while building; the installed program never reads it.
! grep -q libqt6svg6 <<<"$depends" || fail "the package depends on libqt6svg6"
if command -v apt-get >/dev/null; then
    apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log"; fail "apt-get cannot install the package"; }
fi

root="$work/root"
dpkg -x "$deb" "$root"
launcher="$root/usr/share/applications/$app_id.desktop"
[ "$(sed -n 's/^Path=//p' "$launcher")" = /usr/share/doc/quorvel ] ||
    fail "the packaged launcher does not start in /usr/share/doc/quorvel"
[ -f "$root/usr/share/doc/quorvel/readme.txt" ] || fail "no packaged readme.txt"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the packaged description names another release than $version"

# The program's folder cannot take the settings file, as in a real installation, so the reader
# reads its settings from the configuration folder: dark blue behind yellow text.
chmod -R a-w "$root/usr"
config="$work/config"
mkdir -p "$config/Quorvel" "$work/screen"
printf '[Quorvel]\nColor=8404992\nFont Color=65535\nStay on Top=0\n' >"$config/Quorvel/Quorvel.ini"
# root may write anywhere; the reader then runs as an ordinary user would.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    chmod 755 "$work"
    chmod -R a+rwX "$config" "$work/screen"
fi
# The minimal platform draws into memory and, asked to, writes every frame to a file.
(cd "$work/screen" && exec env HOME="$work" XDG_CONFIG_HOME="$config" \
    QT_QPA_PLATFORM=minimal:enable_fonts QT_DEBUG_BACKINGSTORE=1 \
    "${as_user[@]}" "$root/usr/bin/quorvel" >"$work/program.log" 2>&1) &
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
[ ! -e "$root/usr/bin/Quorvel.ini" ] || fail "a settings file appeared beside the program"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
chmod -R u+w "$root"
rm -rf "$root"
[ ! -e "$root" ] || fail "the scratch root could not be removed"
echo "package built, unpacked, started and removed"

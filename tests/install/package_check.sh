#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package made from debian/ as a reader's machine meets it: its version and
# dependencies, then installs it with apt, starts the installed program without a display and sees
# a verse on show in the colours of a settings file in the user's configuration folder; with the
# documents' folder gone, as on a minimal installation, starts it as its launcher does, as root
# on a virtual X server, and sees Help > Read me hand the read-me over and nothing written under
# /usr; and removes the package again, leaving none of its files behind. Given the unbuilt source,
# it then runs Debian's own tests of the installed package on this machine (autopkgtest with the
# null runner, which installs the package again) and removes it once more.
# One check at a time on a machine: a lock keeps two test runs from installing it at once.
# Needs root, or sudo, to install. Usage: package_check.sh DEB VERSION WORK_DIR APP_ID [SOURCE]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/servers.sh"
deb="$(realpath "$1")" version="$2" work="$3" app_id="$4" source_dir="${5:-}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "installing the package needs root or sudo"
    sudo=(sudo)
fi
# Every user may take the lock, whoever made its file first; reading is enough to hold it.
lock=/run/lock/quorvel-package-check.lock
[ -e "$lock" ] || (umask 0 && : >>"$lock") 2>/dev/null || true
exec 9<"$lock"
flock --wait 3600 9 || fail "another check held the package lock for an hour"
is_installed() { dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'installed'; }
if is_installed; then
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

# remove_package LOG: removes the package and checks that none of its files is left.
remove_package() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y quorvel \
        >"$1" 2>&1 || { cat "$1"; fail "apt-get remove failed"; }
    installed=""
    ! is_installed || fail "the package is still installed after its removal"
    local file
    while IFS= read -r file; do
        [ -d "$file" ] && continue
        [ ! -e "$file" ] && [ ! -L "$file" ] || fail "$file is left after the package's removal"
    done <"$work/files"
}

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
[ "$(sed -n 's/^Path=//p' "$launcher")" = /usr/share/quorvel ] ||
    fail "the installed launcher does not start in /usr/share/quorvel"
for file in /usr/bin/quorvel /usr/share/quorvel/readme.txt /usr/share/doc/quorvel/readme.txt \
    /usr/share/doc/quorvel/copyright /usr/share/doc/quorvel/changelog.gz \
    /usr/share/man/man1/quorvel.1.gz \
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

# A minimal installation leaves out /usr/share/doc; the reader must not need it (Policy 12.3).
# Started by root, who may write into /usr, it still keeps its settings in its home only.
"${sudo[@]}" rm -r /usr/share/doc/quorvel
root_run="$work/root-run"
mkdir -p "$root_run/home" "$root_run/runtime"
chmod 700 "$root_run/runtime"
touch "$root_run/before"
"${sudo[@]}" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$root_run/home" \
    XDG_RUNTIME_DIR="$root_run/runtime" bash "$here/../../scripts/desktop.sh" -- \
    bash "$here/launcher_start.sh" "$launcher" "$root_run" >"$root_run/desktop.log" 2>&1 ||
    { cat "$root_run/desktop.log"; fail "the reader started by root as the launcher does failed"; }
grep -v '^desktop.sh:' "$root_run/desktop.log" || true
[ "$(cat "$root_run/opened")" = file:///usr/share/quorvel/readme.txt ] ||
    fail "Help > Read me handed over '$(cat "$root_run/opened")', not the installed read-me"
cmp -s "$root_run/opened.file" /usr/share/quorvel/readme.txt ||
    fail "the opener could not read the read-me it was handed"
written="$(find /usr -newer "$root_run/before" -type f -iname '*quorvel*' 2>/dev/null || true)"
if [ -n "$written" ]; then
    # The machine is left as it was found: what the reader wrote there goes.
    xargs -d '\n' "${sudo[@]}" rm -f <<<"$written"
    fail "the reader run by root wrote under /usr: $written"
fi
[ -f "$root_run/home/.config/Quorvel/Quorvel.ini" ] ||
    fail "root's settings are not in its configuration folder"
echo "started by root as the launcher does, without /usr/share/doc/quorvel: read-me handed over," \
    "settings in its home, nothing written under /usr"

remove_package "$work/apt-remove.log"
echo "package installed with apt, started and removed"

[ -n "$source_dir" ] || exit 0
# Debian's own tests (debian/tests), run as Debian runs them on the package, here on this machine.
# autopkgtest installs the package and what the tests depend on, and resets its apt sources after.
# What the tests depend on is installed already (scripts/deps.sh): autopkgtest would install it
# and leave it behind.
missing=()
for package in $(awk '/^#/ {next} /^[A-Za-z-]+:/ {field = $1; sub(/^[^:]*:/, "")}
    field == "Depends:" {gsub(/,/, " "); print}' "$source_dir/debian/tests/control"); do
    [ "$package" = @ ] || dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
        grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] ||
    fail "debian/tests/control needs ${missing[*]}, which scripts/deps.sh does not install"
installed=1
status=0
tests="$work/autopkgtest"
"${sudo[@]}" autopkgtest --quiet --output-dir "$tests" "$deb" "$(realpath "$source_dir")/" \
    -- null >"$work/autopkgtest.log" 2>&1 || status=$?
cat "$tests"/*-stdout 2>/dev/null || true
cat "$tests/summary" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/autopkgtest.log"
    fail "autopkgtest failed (status $status)"
fi
grep -q '^smoke  *PASS' "$tests/summary" || fail "the smoke test did not pass"
remove_package "$work/apt-remove-autopkgtest.log"
! getent passwd | grep '^quorvel-smoke-' || fail "the smoke test left its user behind (above)"
echo "autopkgtest passed on the installed package, which was removed again"

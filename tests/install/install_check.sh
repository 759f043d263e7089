#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop looks for there: the program,
# the launcher that starts it beside its read-me in its own data folder, the icon in the theme's
# sizes, the description, the manual page and the licences; then stages an install for /usr/local
# with DESTDIR, as a packager does, and checks that the launcher names the final folder, not the
# staging one.
# Usage: install_check.sh BUILD_DIR PREFIX APP_ID
set -euo pipefail
build="$1" prefix="$2" app_id="$3"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/quorvel" ] || fail "no program in $prefix/bin"

launcher="$prefix/share/applications/$app_id.desktop"
[ -f "$launcher" ] || fail "no launcher at $launcher"
value() { sed -n "s/^$1=//p" "$launcher"; }
[ "$(value Exec)" = quorvel ] || fail "the launcher runs '$(value Exec)'"
[ "$(value Icon)" = "$app_id" ] || fail "the launcher names the icon '$(value Icon)'"
# Help > Read me opens readme.txt from the current folder: the launcher's folder must hold it,
# the program's own data folder, not the documents' folder a minimal installation leaves out.
start_dir="$(value Path)"
[ "$start_dir" = "$prefix/share/quorvel" ] || fail "the launcher starts in '$start_dir'"
[ -f "$start_dir/readme.txt" ] && [ ! -L "$start_dir/readme.txt" ] ||
    fail "no readme.txt of its own in the launcher's folder $start_dir"
cmp -s "$start_dir/readme.txt" "$(dirname "$0")/../../readme.txt" || fail "readme.txt differs"
# The documents show it too, through a relative link that a staged tree keeps.
doc_readme="$prefix/share/doc/quorvel/readme.txt"
[ "$(readlink "$doc_readme")" = ../../quorvel/readme.txt ] ||
    fail "$doc_readme is no relative link to the read-me: $(ls -l "$doc_readme" 2>&1)"

icons="$prefix/share/icons/hicolor"
[ -f "$icons/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$app_id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    actual="$(python3 -c 'import struct,sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$png")"
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not name the launcher"
man_page="$prefix/share/man/man1/quorvel.1.gz"
gzip -t "$man_page" 2>/dev/null || fail "no compressed manual page at $man_page"
zcat "$man_page" | grep -q '^\.TH "quorvel" "1"' || fail "$man_page is no roff page of quorvel(1)"
for licence in GPL-3.0-or-later CC-BY-SA-4.0 CC0-1.0; do
    [ -s "$prefix/share/doc/quorvel/LICENSES/$licence.txt" ] || fail "no $licence text installed"
done
echo "installed into $prefix"

staging="$prefix-staged"
rm -rf "$staging"
DESTDIR="$staging" cmake --install "$build" --prefix /usr/local >/dev/null
for file in bin/quorvel share/quorvel/readme.txt share/doc/quorvel/readme.txt \
    share/man/man1/quorvel.1.gz \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/48x48/apps/$app_id.png" share/doc/quorvel/LICENSES/CC-BY-SA-4.0.txt; do
    [ -e "$staging/usr/local/$file" ] || fail "the staged install has no /usr/local/$file"
done
staged_path="$(sed -n 's/^Path=//p' "$staging/usr/local/share/applications/$app_id.desktop")"
[ "$staged_path" = /usr/local/share/quorvel ] ||
    fail "the staged launcher starts in '$staged_path', not /usr/local/share/quorvel"
rm -rf "$staging"
echo "staged for /usr/local in $staging"

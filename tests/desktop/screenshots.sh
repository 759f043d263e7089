#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's two pictures from the real window: one verse on show, and the whole book
# with a find match selected. Checks each holds what it should before keeping it.
# Needs DISPLAY: a real X server with a window manager.
# Usage: screenshots.sh PROGRAM WORK_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/start_reader.sh"
out="$3"
mkdir -p "$out"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Counts the pixels of one colour, given as "r,g,b".
pixels_of() {
    convert "$1" -format %c histogram:info:- | grep -E "\\($2[,)]" | awk '{sum += $1} END {print sum + 0}'
}

# Dark ink on cream paper in a serif face: 0x00BBGGRR values.
start_reader "$1" "$2" '[Quorvel]\nColor=14939901\nFont Color=3942440\nFont Name=Liberation Serif\nFont Size=17\nHeight=380\nWidth=620\nTop=60\nLeft=60\nStay on Top=0\n'
xdotool windowactivate --sync "$reader_window"

# Chapter one, verse four, by its three digits.
xdotool key --delay 100 1 0 4
sleep 1
import -frame -window "$reader_window" "$out/verse.png"
paper="$(pixels_of "$out/verse.png" 253,246,227)"
ink="$(pixels_of "$out/verse.png" 40,40,60)"
echo "verse: $paper paper pixels, $ink ink pixels"
[ "$paper" -gt 50000 ] && [ "$ink" -gt 500 ] || fail "the verse picture shows no verse"

# The whole book with the first match of a phrase selected, the Find window beside the reader.
geometry() { xdotool getwindowgeometry --shell "$1" | sed -n "s/^$2=//p"; }
xdotool key ctrl+f
find_window="$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$reader_pid" \
    --name '^Find$' | head -n 1)" || fail "the Find window did not open"
x="$(geometry "$reader_window" X)" y="$(geometry "$reader_window" Y)"
width="$(geometry "$reader_window" WIDTH)" height="$(geometry "$reader_window" HEIGHT)"
xdotool windowmove --sync "$find_window" $((x + width + 40)) "$y"
xdotool windowactivate --sync "$find_window" type --delay 60 'slate river'
xdotool key Return
sleep 1
right=$(($(geometry "$find_window" X) + $(geometry "$find_window" WIDTH) + 12))
left=$((x - 12)) top=$((y - 42)) bottom=$((y + height + 12))
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out/find.png"
paper="$(pixels_of "$out/find.png" 253,246,227)"
ink="$(pixels_of "$out/find.png" 40,40,60)"
echo "find: $paper paper pixels, $ink ink pixels"
[ "$paper" -gt 50000 ] && [ "$ink" -gt 2000 ] || fail "the find picture shows no book"
cmp -s "$out/verse.png" "$out/find.png" && fail "the two pictures are the same"
echo "pictures in $out"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures what a reader feels, each figure beside its floor (what a bare Qt program does for the
# same result) in the same run, and prints the table with their ratios. Absolute times drift on a
# shared machine; the ratios hold.
#
#   scripts/bench.sh [ROUNDS [TICKS]]
#
# ROUNDS (default 7): start-ups of each program per display, and repetitions of each in-process
# benchmark, interleaved. TICKS (default 200): flash ticks timed at speed 1 (about 40 s).
# The raw figures stay in the directory named at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-7}"
ticks="${2:-200}"
build="$root/build"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorvel floor_window startup_harness reader_bench \
    reader_soak

run="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-bench.XXXXXX")"
# The reader keeps its settings beside itself: a copy of its own starts from the defaults.
mkdir "$run/reader"
cp "$build/ui/quorvel" "$run/reader/quorvel"
harness=("$build/bench/startup_harness" "$rounds" "$run/reader/quorvel" "$build/bench/floor_window")

echo "== Start-up, offscreen"
QT_QPA_PLATFORM=offscreen "${harness[@]}" >"$run/startup-offscreen.tsv"

echo "== Start-up, Xvfb with openbox"
bash "$root/scripts/desktop.sh" -- bash -c '"$@" >"'"$run"'/startup-xvfb.tsv"' harness \
    "${harness[@]}"

# A screen reader's desktop: a private session bus, and Qt's bridge to the accessibility bus on
# whether or not a screen reader asked for it. Both programs start under the same bus, which the
# harness's first, uncounted round wakes.
echo "== Start-up, Xvfb with openbox and the accessibility bus"
bash "$root/scripts/desktop.sh" -- dbus-run-session -- env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    bash -c '"$@" >"'"$run"'/startup-xvfb-a11y.tsv"' harness "${harness[@]}"

echo "== Verse, whole book, find and save"
QT_QPA_PLATFORM=offscreen "$build/bench/reader_bench" --benchmark_repetitions="$rounds" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
    --benchmark_out="$run/reader_bench.json" --benchmark_out_format=json >/dev/null

echo "== Flash pacing and memory over time"
QT_QPA_PLATFORM=offscreen "$build/bench/reader_soak" "$ticks" >"$run/soak.tsv"

echo
python3 "$root/bench/summarize.py" "$run"
echo
echo "Raw figures: $run"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the format check, the plain build's tests, the same
# tests built with address and undefined-behaviour sanitizers, the tests that need a real desktop
# (an X server with a window manager) and those of a Wayland compositor for both builds, and a
# bounded fuzzing run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
quorvel_install_missing "${quorvel_packages[@]}" "${quorvel_test_packages[@]}"

jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export QTEST_FUNCTION_TIMEOUT=30000

echo "== Format check"
git -C "$root" ls-files '*.cpp' '*.h' | (cd "$root" && xargs clang-format --dry-run --Werror)

echo "== Build and test"
# Tests and benchmarks named, in case scripts/run.sh configured this folder for the program alone.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON \
    -DBUILD_TESTING=ON -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE 'desktop|wayland'

echo "== Printing with a print server and a default printer, as on most desktops"
bash "$root/scripts/with-cups.sh" ctest --test-dir "$root/build" --output-on-failure \
    -R '^(HostileInputTest|ReaderCommandsTest|PrintingTest)$'

echo "== Release build, warnings as errors (built only: the optimiser warns where others do not)"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WERROR=ON \
    >/dev/null
cmake --build "$root/build-release" -j "$jobs"

echo "== The program alone, as a packager builds it, and its Debian package installed and started"
# Configured with the test tools out of reach: looking for GoogleTest or Google Benchmark fails
# the configure step, and the cache must name none of them, nor clang-format.
program="$root/build-program"
cmake -S "$root" -B "$program" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON \
    -DBUILD_TESTING=OFF -DQUORVEL_BUILD_BENCH=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
if grep -v -e '^//' -e '^CMAKE_DISABLE_FIND_PACKAGE_' "$program/CMakeCache.txt" |
    grep -Ei 'gtest|gmock|benchmark|clang-format'; then
    echo "The program's build looked for a test tool (above)" >&2
    exit 1
fi
cmake --build "$program" -j "$jobs"
metainfo=("$program"/packaging/*.metainfo.xml)
bash "$root/tests/install/package_check.sh" "$program" "$program/package-check" \
    "$(basename "${metainfo[0]}" .metainfo.xml)"

echo "== Build and test with address and undefined-behaviour sanitizers"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
    -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE 'desktop|wayland'

echo "== Desktop tests: Xvfb and openbox, the window manager's ordinary frame"
# One display, one test at a time: the tests share the pointer, the focus and the screen.
bash "$root/scripts/desktop.sh" --frame standard -- bash -c '
    ctest --test-dir "$1/build" --output-on-failure -L desktop &&
    ctest --test-dir "$1/build-asan" --output-on-failure -L desktop' desktop "$root"
echo "== Desktop tests: a frame with a title bar only, no side or bottom border"
bash "$root/scripts/desktop.sh" --frame title-only -- bash -c '
    ctest --test-dir "$1/build" --output-on-failure -L frames &&
    ctest --test-dir "$1/build-asan" --output-on-failure -L frames' desktop "$root"

echo "== Wayland tests: the reader as a native client of a headless weston"
bash "$root/scripts/wayland.sh" -- bash -c '
    ctest --test-dir "$1/build" --output-on-failure -L wayland &&
    ctest --test-dir "$1/build-asan" --output-on-failure -L wayland' wayland "$root"

unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

echo "== Fuzzing every parser"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}" bash "$root/scripts/fuzz.sh"

echo "All checks passed."

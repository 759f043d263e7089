#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the format and licence checks, the plain build's tests
# and manual page, the Debian package built as a distribution builds it, checked by lintian,
# installed, started and removed, the same tests built with address and undefined-behaviour
# sanitizers, the tests that need a real desktop (an X server with a window manager) and those of
# a Wayland compositor for both builds, and a bounded fuzzing run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
quorvel_install_missing "${quorvel_packages[@]}" "${quorvel_test_packages[@]}"

jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export QTEST_FUNCTION_TIMEOUT=30000

echo "== Format check"
git -C "$root" ls-files '*.cpp' '*.h' | (cd "$root" && xargs clang-format --dry-run --Werror)

echo "== Licences: every file says its copyright and licence (REUSE), and debian/copyright agrees"
reuse_log="$(cd "$root" && reuse lint 2>&1)" || { echo "$reuse_log"; exit 1; }
python3 "$root/tests/install/copyright_check.py" "$root"

echo "== Build and test"
# Tests and benchmarks named, in case scripts/run.sh configured this folder for the program alone.
# The tests' Python is Debian's, which an ordinary user may run too: a python3 found first on the
# superuser's PATH can live in a home only the superuser may enter.
python=(-DPython3_EXECUTABLE=/usr/bin/python3)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON \
    -DBUILD_TESTING=ON -DQUORVEL_BUILD_BENCH=ON "${python[@]}" >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE 'desktop|wayland'

echo "== The same tests as an ordinary user, who is held to the permissions as readers are"
# All but installing, which writes into the build tree as the packager does.
bash "$root/scripts/as-ordinary-user.sh" "$root/build" \
    ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE 'desktop|wayland|install'

echo "== The manual page renders without a warning"
man_warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$root/build/packaging/quorvel.1" 2>&1 >/dev/null)"
if [ -n "$man_warnings" ]; then
    echo "$man_warnings" >&2
    exit 1
fi

# From here on each stage provides a part of a desktop (a print server, an X server, a compositor,
# a screen reader): a test that needs it fails rather than skips when it is missing.
echo "== Printing with a print server and a default printer, as on most desktops"
QUORVEL_REQUIRE_DESKTOP=1 bash "$root/scripts/with-cups.sh" ctest --test-dir "$root/build" --output-on-failure \
    -R '^(HostileInputTest|ReaderCommandsTest|PrintingTest)$'

echo "== Release build, warnings as errors (built only: the optimiser warns where others do not)"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WERROR=ON \
    >/dev/null
cmake --build "$root/build-release" -j "$jobs"

echo "== The Debian package, built from a clean copy as a distribution builds it"
# dpkg-buildpackage writes beside the source folder, so each build gets a scratch folder. The
# tracked files are copied as they are now, committed or not.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/CMakeCache.txt")"
changelog_version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
if [ "$changelog_version" != "$version" ]; then
    echo "debian/changelog is at $changelog_version, the program (CMakeLists.txt) at $version" >&2
    exit 1
fi
packaging="$root/build-package"
rm -rf "$packaging"
copy_source() {
    mkdir -p "$1"
    (cd "$root" && git ls-files -z | tar --null --no-recursion --ignore-failed-read -T - -cf -) |
        tar -xf - -C "$1"
}
# Without the tests (nocheck), with the test tools out of reach: looking for GoogleTest or
# Google Benchmark fails the configure step, and the cache must name none of them.
copy_source "$packaging/nocheck/quorvel"
(cd "$packaging/nocheck/quorvel" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
    dpkg-buildpackage -us -uc -b >"$packaging/nocheck/build.log" 2>&1) ||
    { tail -n 60 "$packaging/nocheck/build.log"; exit 1; }
cache=("$packaging"/nocheck/quorvel/obj-*/CMakeCache.txt)
if grep -v -e '^//' -e '^CMAKE_DISABLE_FIND_PACKAGE_' "${cache[0]}" |
    grep -Ei 'gtest|gmock|benchmark|clang-format'; then
    echo "The program's build looked for a test tool (above)" >&2
    exit 1
fi
# With the tests that need no desktop, run by dh_auto_test; the others report themselves skipped.
copy_source "$packaging/full/quorvel"
(cd "$packaging/full/quorvel" && env -u DISPLAY -u WAYLAND_DISPLAY \
    DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b \
    >"$packaging/full/build.log" 2>&1) || { tail -n 100 "$packaging/full/build.log"; exit 1; }
grep -E '^[0-9]+% tests passed|tests? skipped|\*\*\*Skipped' "$packaging/full/build.log" || true
for deb in "$packaging"/nocheck/quorvel_*.deb "$packaging"/full/quorvel_*.deb; do
    lintian --pedantic -I --fail-on error,warning "$deb"
done
metainfo=("$root"/build/packaging/*.metainfo.xml)
bash "$root/tests/install/package_check.sh" "$packaging"/full/quorvel_"$version"_*.deb "$version" \
    "$packaging/package-check" "$(basename "${metainfo[0]}" .metainfo.xml)"

echo "== Build and test with address and undefined-behaviour sanitizers"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
    -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR=ON "${python[@]}" >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE 'desktop|wayland'

echo "== Desktop tests: Xvfb and openbox, the window manager's ordinary frame"
# One display, one test at a time: the tests share the pointer, the focus and the screen.
export QUORVEL_REQUIRE_DESKTOP=1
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

unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS QUORVEL_REQUIRE_DESKTOP

echo "== Fuzzing every parser"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}" bash "$root/scripts/fuzz.sh"

echo "All checks passed."

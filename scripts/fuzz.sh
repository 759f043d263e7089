#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang in their own build directory and runs each one for a bounded
# time (FUZZ_SECONDS each, 20 by default; FUZZ_TARGETS picks some of them by name). Fails when a
# fuzzer finds a fault; the input that caused it is kept in <build>/fuzz-artifacts/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"

# Target, its seed corpus under fuzz/corpus, its dictionary under fuzz (or -), its longest input.
targets=(
    "IniFileFuzz ini ini.dict 65536"
    "SettingsFileFuzz ini ini.dict 65536"
    "IntegerReadingFuzz integer number.dict 64"
    "SelectVerseFuzz select-verse number.dict 512"
    "KeyBufferFuzz key-buffer - 256"
    "RtfWriterFuzz rtf - 4096"
)
chosen="${FUZZ_TARGETS:-}"

fuzzerLinks() {
    local probe
    probe="$(mktemp -d)"
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' \
        >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
    local status=$?
    rm -rf "$probe"
    return $status
}

if ! command -v clang++ >/dev/null 2>&1 || ! fuzzerLinks; then
    echo "Installing clang and its fuzzer runtime"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update
    $sudo apt-get install -y clang libclang-rt-14-dev
fi

names=()
for entry in "${targets[@]}"; do
    read -r name _ <<<"$entry"
    if [ -z "$chosen" ] || [[ " $chosen " == *" $name "* ]]; then names+=("$name"); fi
done
if [ ${#names[@]} -eq 0 ]; then
    echo "No fuzz target matches FUZZ_TARGETS=$chosen" >&2
    exit 2
fi

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_BUILD_FUZZ=ON -DQUORVEL_BUILD_UI=OFF -DQUORVEL_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
    -DQUORVEL_WERROR=ON >/dev/null
cmake --build "$build" --target "${names[@]}"

mkdir -p "$build/fuzz-artifacts"
for entry in "${targets[@]}"; do
    read -r name seeds dictionary maxLength <<<"$entry"
    if [[ " ${names[*]} " != *" $name "* ]]; then continue; fi
    corpus="$build/fuzz-corpus/$name"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -max_len="$maxLength" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-")
    if [ "$dictionary" != "-" ]; then options+=(-dict="$root/fuzz/$dictionary"); fi
    echo "== $name for ${seconds}s"
    "$build/fuzz/$name" "$corpus" "$root/fuzz/corpus/$seeds" "${options[@]}"
done

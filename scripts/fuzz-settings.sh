#!/usr/bin/env bash
# Builds the settings file fuzzers with clang in their own build directory and runs each one for
# a bounded time (FUZZ_SECONDS, 20 by default). Fails when a fuzzer finds a crash; the input that
# caused it is kept in <build>/fuzz-artifacts/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"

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

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_BUILD_FUZZ=ON -DQUORVEL_BUILD_UI=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target IniFileFuzz SettingsFileFuzz

mkdir -p "$build/fuzz-artifacts"
for fuzzer in IniFileFuzz SettingsFileFuzz; do
    corpus="$build/fuzz-corpus/$fuzzer"
    mkdir -p "$corpus"
    echo "== $fuzzer for ${seconds}s"
    "$build/fuzz/$fuzzer" "$corpus" "$root/fuzz/corpus" \
        -dict="$root/fuzz/ini.dict" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$fuzzer-"
done

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the reader and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
quorvel_install_missing "${quorvel_packages[@]}"

# Only the program: the tests and benchmarks need packages run.sh does not install.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" --target quorvel
exec "$root/build/ui/quorvel"

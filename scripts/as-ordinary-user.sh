#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as an ordinary user, as every reader runs the program: the superuser is not held
# to permission bits, so what a refused save looks like is only seen this way. Run by the
# superuser, the command runs as "nobody" with a home, a runtime folder and a TMPDIR of its own;
# the folders above the build tree that others may not enter are opened for entering (not for
# reading) while it runs and closed again after. Run by anyone else, it runs as they are.
# Usage: as-ordinary-user.sh BUILD_DIR command [arguments...]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR command [arguments...]" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
shift
if [ "$(id -u)" != 0 ]; then
    exec "$@"
fi

user=nobody
group="$(id -gn "$user")"
scratch="$(mktemp -d /tmp/quorvel-user.XXXXXX)"
opened=()
restore() {
    local entry
    for entry in "${opened[@]}"; do
        chmod "${entry%%:*}" "${entry#*:}"
    done
    rm -rf "$scratch"
}
trap restore EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A clone in a folder made by mktemp -d sits under a folder only its owner may enter.
dir="$build"
while [ "$dir" != / ]; do
    mode="$(stat -c %a "$dir")"
    if [ $((8#$mode & 8#001)) -eq 0 ]; then
        opened+=("$mode:$dir")
        chmod o+x "$dir"
    fi
    dir="$(dirname "$dir")"
done
if ! setpriv --reuid="$user" --regid="$group" --clear-groups test -r "$build/CTestTestfile.cmake"; then
    namei -m "$build/CTestTestfile.cmake" >&2
    echo "$user cannot read the build tree" >&2
    exit 1
fi
# Where ctest keeps its logs and cost data: the only place in the build tree it writes.
mkdir -p "$build/Testing"
chown -R "$user:$group" "$build/Testing"
mkdir -m 700 "$scratch/home" "$scratch/tmp" "$scratch/runtime"
chown "$user:$group" "$scratch/home" "$scratch/tmp" "$scratch/runtime"
chmod 755 "$scratch"

status=0
setpriv --reuid="$user" --regid="$group" --clear-groups \
    env HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/home/.config" "$@" || status=$?
chown -R "$(id -u):$(id -g)" "$build/Testing"
exit "$status"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test that needs part of a desktop only where that part is there; elsewhere, as in a
# distribution's package build, the test reports itself skipped (status 77, which CTest counts as
# a skip) with the reason. Where scripts/test.sh provides the part, it sets
# QUORVEL_REQUIRE_DESKTOP=1, and a missing part then fails the test, so that a broken stage cannot
# pass as a skipped one.
# Usage: requires.sh NEED... -- COMMAND [ARGUMENTS...]
# NEED is x11 (an X server in DISPLAY), wayland (a compositor in WAYLAND_DISPLAY), atspi (a private
# D-Bus session with the accessibility bus) or screen-reader (Orca with speech-dispatcher).
# The accessibility tests run with Debian's /usr/bin/python3, so atspi asks that one for pyatspi;
# QUORVEL_REQUIRES_PYTHON names another, for the wrapper's own test.
set -euo pipefail

missing=""
have() { command -v "$1" >/dev/null; }
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case "$1" in
        x11) [ -n "${DISPLAY:-}" ] || missing="no X server (DISPLAY is not set)" ;;
        wayland) [ -n "${WAYLAND_DISPLAY:-}" ] ||
            missing="no Wayland compositor (WAYLAND_DISPLAY is not set)" ;;
        atspi) { have dbus-run-session && [ -x /usr/libexec/at-spi-bus-launcher ] &&
            "${QUORVEL_REQUIRES_PYTHON:-/usr/bin/python3}" -c 'import pyatspi' 2>/dev/null; } ||
            missing="no accessibility bus (dbus-daemon, at-spi2-core and python3-pyatspi)" ;;
        screen-reader) { have orca && have speech-dispatcher; } ||
            missing="no screen reader (orca and speech-dispatcher)" ;;
        *) echo "requires.sh: unknown need '$1'" >&2; exit 2 ;;
    esac
    [ -z "$missing" ] || break
    shift
done
if [ -n "$missing" ]; then
    if [ "${QUORVEL_REQUIRE_DESKTOP:-}" = 1 ]; then
        echo "FAIL: $missing, where QUORVEL_REQUIRE_DESKTOP=1 says the test script provides it" >&2
        exit 1
    fi
    echo "SKIP: $missing"
    exit 77
fi
while [ $# -gt 0 ] && [ "$1" != -- ]; do shift; done
[ $# -gt 1 ] || { echo "usage: requires.sh NEED... -- COMMAND [ARGUMENTS...]" >&2; exit 2; }
shift
exec "$@"

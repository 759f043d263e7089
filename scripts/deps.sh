# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the reader and its tests need, only those that are missing.
# Sourced by run.sh (the program's packages only) and test.sh (both lists).

# The program and its package: a compiler, CMake, Qt and scdoc (the manual page).
quorvel_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev scdoc
    fonts-liberation fonts-dejavu-core
)
# The tests, benchmarks, format check and fuzzing.
quorvel_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang-format)
quorvel_test_packages+=(unrtf poppler-utils clang libclang-rt-14-dev xauth xvfb openbox x11-utils xdotool wmctrl imagemagick)
# Installing and packaging: the validators, the Debian package's tools and lintian, Debian's
# runner of a package's own tests, the licence check, the manual page's reader, and the frame
# check.
quorvel_test_packages+=(desktop-file-utils appstream dpkg-dev debhelper lintian autopkgtest reuse
    man-db file python3)
# Reading the window as a screen reader does: a private D-Bus session and the AT-SPI bus.
quorvel_test_packages+=(dbus-daemon at-spi2-core python3-pyatspi python3-gi)
# The window as a Wayland client: a headless compositor and Qt's Wayland platform.
quorvel_test_packages+=(weston qt6-wayland)
# A tiling compositor (scripts/wayland.sh --compositor sway) and a virtual keyboard that sends
# its own keymap.
quorvel_test_packages+=(sway wtype)
# Counting the saves of the settings file when a session ends the reader.
quorvel_test_packages+=(inotify-tools)
# Typing the three-key jump under other keyboard layouts.
quorvel_test_packages+=(x11-xkb-utils)
# Hearing it as a blind reader does: the Orca screen reader speaking through speech-dispatcher and
# espeak-ng, into the sound library's silent output.
quorvel_test_packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng
    speech-dispatcher-audio-plugins espeak-ng libao4)
# Printing on a machine with a print server and a default printer (scripts/with-cups.sh).
quorvel_test_packages+=(cups printer-driver-cups-pdf)

quorvel_install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages and no sudo: run this as root, or install them first:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            return 1
        fi
        sudo="sudo"
    fi
    $sudo apt-get update
    # Through env, so that sudo, which clears the environment, passes it on to apt-get.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

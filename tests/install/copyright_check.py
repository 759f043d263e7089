#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that debian/copyright says of every file what the REUSE data (the SPDX lines and
.reuse/dep5, as `reuse spdx` reports them) says: the same licence, in Debian's short names where
they differ. A new folder of verses or pictures covered by one and not the other fails here.
Usage: copyright_check.py SOURCE_DIR"""
import fnmatch
import subprocess
import sys

# Debian's short names for the SPDX identifiers this program uses.
DEBIAN_NAMES = {"GPL-3.0-or-later": "GPL-3+"}


def debian_stanzas(path):
    """The Files paragraphs of a machine-readable copyright file: (patterns, licence) in order."""
    stanzas = []
    with open(path, encoding="utf-8") as file:
        for paragraph in file.read().split("\n\n"):
            fields, current = {}, None
            for line in paragraph.splitlines():
                if line[:1] in (" ", "\t") and current:
                    fields[current] += " " + line.strip()
                elif ":" in line:
                    current, value = line.split(":", 1)
                    fields[current] = value.strip()
            if "Files" in fields:
                stanzas.append((fields["Files"].split(), fields["License"].splitlines()[0]))
    return stanzas


def debian_licence(stanzas, name):
    # The last paragraph that matches wins; "*" matches "/" too.
    licence = None
    for patterns, stanza_licence in stanzas:
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
            licence = stanza_licence
    return licence


def reuse_licences(source):
    report = subprocess.run(["reuse", "spdx"], cwd=source, check=True, capture_output=True,
                            text=True).stdout
    licences, name = {}, None
    for line in report.splitlines():
        if line.startswith("FileName: "):
            name = line[len("FileName: "):].removeprefix("./")
        elif line.startswith("LicenseInfoInFile: ") and name:
            licences.setdefault(name, set()).add(line[len("LicenseInfoInFile: "):])
    return licences


def main():
    source = sys.argv[1]
    stanzas = debian_stanzas(f"{source}/debian/copyright")
    faults = []
    for name, licences in sorted(reuse_licences(source).items()):
        expected = " and ".join(sorted(DEBIAN_NAMES.get(l, l) for l in licences))
        found = debian_licence(stanzas, name)
        if found != expected:
            faults.append(f"{name}: REUSE says {expected}, debian/copyright says {found}")
    if faults:
        print("debian/copyright disagrees with the REUSE data:", *faults, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

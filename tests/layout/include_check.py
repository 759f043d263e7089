#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that includes run one way: no unit of the program (a header with its source file) needs,
through its own includes or those of the units it reaches, a unit that needs it back. Also checks
that the rooms below the window (base/, book/, settings/, ui/desktop/) include nothing of a room
above them. Prints each cycle or wrong-way include and fails if there is one.

Usage: include_check.py SOURCE_ROOT"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1])
# Lower rooms first; a file may include its own room's files and those of the rooms before it.
rooms = ["base", "book", "settings", "ui/desktop", "ui"]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room_of(path):
    relative = path.relative_to(root).as_posix()
    # The longest room that holds the file: ui/desktop/ lies inside ui/.
    held = [index for index, room in enumerate(rooms) if relative.startswith(room + "/")]
    return max(held, key=lambda index: len(rooms[index])) if held else len(rooms)  # the entry point, above every room


files = [p for room in rooms for p in (root / room).glob("*.[ch]*")
         if p.suffix in (".h", ".cpp")] + [root / "main.cpp"]
units = {}  # unit name -> its files
for path in files:
    units.setdefault(path.stem, []).append(path)

needs = {}  # unit -> the units its files include
faults = []
for unit, paths in units.items():
    needs[unit] = set()
    for path in paths:
        for name in include.findall(path.read_text()):
            other = Path(name).stem
            if other == unit or other not in units:
                continue
            needs[unit].add(other)
            if min(room_of(p) for p in units[other]) > room_of(path):
                faults.append(f"{path.relative_to(root)} includes {name}, from a room above it")

# Depth-first search for a cycle among the units.
state = {}
stack = []


def visit(unit):
    state[unit] = "open"
    stack.append(unit)
    for other in sorted(needs[unit]):
        if state.get(other) == "open":
            cycle = stack[stack.index(other):] + [other]
            faults.append("includes run in a circle: " + " -> ".join(cycle))
        elif other not in state:
            visit(other)
    stack.pop()
    state[unit] = "done"


for unit in sorted(needs):
    if unit not in state:
        visit(unit)

for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"{len(units)} units: includes run one way")

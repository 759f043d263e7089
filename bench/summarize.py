#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns one run of scripts/bench.sh into a table: each measure of the reader beside its floor,
their ratio and the target. Usage: summarize.py RUN_DIRECTORY"""
import json
import statistics
import sys
from pathlib import Path

run = Path(sys.argv[1])
rows = []  # measure, reader, floor, unit, ratio text, target text, met


def add(measure, reader, floor, unit, target_ratio=None, absolute=None, ratio=True):
    ratio_value = reader / floor if ratio and floor else None
    met = True
    target = []
    if target_ratio is not None:
        target.append(f"<= {target_ratio:g}x")
        met = met and ratio_value is not None and ratio_value <= target_ratio
    if absolute is not None:
        limit, text = absolute
        target.append(text)
        met = met and reader <= limit
    rows.append((measure, reader, floor, unit,
                 f"{ratio_value:.2f}x" if ratio_value is not None else "-",
                 ", ".join(target) or "-", "yes" if met else "NO"))


def startup(name, label):
    path = run / name
    if not path.exists():
        return
    times, peaks = {}, {}
    for line in path.read_text().splitlines():
        fields = line.split("\t")
        if len(fields) != 4 or float(fields[2]) < 0:
            continue
        program = "floor" if "floor" in Path(fields[0]).name else "reader"
        times.setdefault(program, []).append(float(fields[2]))
        peaks.setdefault(program, []).append(float(fields[3]) / 1024)
    if "reader" not in times or "floor" not in times:
        return
    rounds = min(len(times["reader"]), len(times["floor"]))
    add(f"start-up to first paint, {label} ({rounds} rounds, median)",
        statistics.median(times["reader"]), statistics.median(times["floor"]), "ms", 1.10)
    add(f"peak resident memory at first paint, {label}",
        statistics.median(peaks["reader"]), statistics.median(peaks["floor"]), "MB", 1.05)


startup("startup-offscreen.tsv", "offscreen")
startup("startup-xvfb.tsv", "Xvfb + openbox")
startup("startup-xvfb-a11y.tsv", "Xvfb + openbox, accessibility bus on")

bench_json = run / "reader_bench.json"
if bench_json.exists():
    data = json.loads(bench_json.read_text())
    medians = {}
    for entry in data["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry
    # In-process work is compared in processor time, which the other programs on a shared
    # machine disturb far less than the clock; saving waits for the disk, so it goes by the clock.
    def pair(measure, name, key, **targets):
        reader, floor = medians.get(f"{name}/reader"), medians.get(f"{name}/floor")
        if reader and floor:
            add(measure, reader[key] / 1e6, floor[key] / 1e6, "ms", **targets)

    pair("show a verse (processor time)", "verse", "cpu_time", target_ratio=1.2)
    pair("show the whole book, 338 lines (processor time)", "book", "cpu_time", target_ratio=1.2)
    pair("find-next, phrase near the end (processor time)", "find_near_end", "cpu_time",
         target_ratio=1.2, absolute=(1.0, "< 1 ms"))
    pair("find-next, absent phrase (processor time)", "find_absent", "cpu_time",
         target_ratio=1.2, absolute=(1.0, "< 1 ms"))
    pair("save as RTF vs one plain write (clock)", "save_rtf", "real_time", target_ratio=3)
    reader, synced = medians.get("save_rtf/reader"), medians.get("save_rtf/floor_synced")
    if reader and synced:
        add("save as RTF vs one plain write + fsync (clock)", reader["real_time"] / 1e6,
            synced["real_time"] / 1e6, "ms", target_ratio=3)

soak = run / "soak.tsv"
if soak.exists():
    values = {}
    for line in soak.read_text().splitlines():
        fields = line.split("\t")
        if len(fields) == 4:
            values[(fields[0], fields[1])] = float(fields[2])

    def figure(measure, key, unit, absolute):
        if (key, "reader") in values and (key, "floor") in values:
            add(measure, values[(key, "reader")], values[(key, "floor")], unit,
                absolute=absolute, ratio=False)

    figure("flash tick error, median", "flash_tick_error_median", "ms", (2.0, "<= 2 ms"))
    figure("flash tick error, 95th percentile", "flash_tick_error_p95", "ms", (5.0, "<= 5 ms"))
    figure("memory growth over 100,000 steps", "rss_growth_100k_steps", "MB", (1.0, "<= 1 MB"))
    figure("memory growth over 1,000 whole-book views", "rss_growth_1k_book_views", "MB",
           (1.0, "<= 1 MB"))

print("| Measure | Reader | Floor | Ratio | Target | Met |")
print("|---|---:|---:|---:|---|---|")
for measure, reader, floor, unit, ratio, target, met in rows:
    print(f"| {measure} | {reader:.2f} {unit} | {floor:.2f} {unit} | {ratio} | {target} | {met} |")

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How long reading and writing the settings take on an ordinary file and on a large foreign one.
// Only the in-memory work is measured; the disk is left out.
#include "IniFile.h"
#include "Settings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace quorvel;

std::string ordinaryFile()
{
    IniFile file;
    writeSettings(file, Settings());
    return file.text();
}

// A settings file that other programs have filled with thousands of sections.
std::string crowdedFile()
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "[Section " + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    return text + ordinaryFile();
}

void loadOrdinary(benchmark::State &state)
{
    const std::string text = ordinaryFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(readSettings(IniFile(text)));
}
BENCHMARK(loadOrdinary);

void loadAndSaveCrowded(benchmark::State &state)
{
    const std::string text = crowdedFile();
    for (auto _ : state) {
        IniFile file(text);
        writeSettings(file, readSettings(file));
        benchmark::DoNotOptimize(file.text());
    }
}
BENCHMARK(loadAndSaveCrowded);

} // namespace

BENCHMARK_MAIN();

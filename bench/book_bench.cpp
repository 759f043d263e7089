// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How long the reader's batches take: showing the whole book, a verse, and a find over the book.
#include "BookText.h"
#include "ManualPacingTimer.h"
#include "MemoryDisplay.h"
#include "Reader.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace quorvel;

class SilentInput final : public InputBox
{
public:
    std::optional<std::string> ask(const std::string &, const std::string &,
                                   const std::string &) override
    {
        return std::nullopt;
    }
};

class SilentMessages final : public MessageBox
{
public:
    void show(const std::string &, const std::string &) override {}
};

void showWholeBook(benchmark::State &state)
{
    MemoryDisplay display;
    const BookText &book = BookText::compiledIn();
    for (auto _ : state) {
        book.ShowWholeBook(display);
        benchmark::DoNotOptimize(display.textLength());
    }
}
BENCHMARK(showWholeBook);

void stepThroughTheBook(benchmark::State &state)
{
    MemoryDisplay display;
    ManualPacingTimer timer;
    SilentInput input;
    SilentMessages messages;
    Reader reader(BookText::compiledIn(), display, timer, input, messages);
    for (auto _ : state)
        reader.next(Sender::Window);
}
BENCHMARK(stepThroughTheBook);

void findToTheEndOfTheBook(benchmark::State &state)
{
    MemoryDisplay display;
    ManualPacingTimer timer;
    SilentInput input;
    SilentMessages messages;
    Reader reader(BookText::compiledIn(), display, timer, input, messages);
    reader.showWholeBook();
    for (auto _ : state) {
        display.setSelStart(0);
        // A phrase the book does not hold: the search runs over all of it.
        benchmark::DoNotOptimize(reader.findNext("zzq", {true, false}));
    }
}
BENCHMARK(findToTheEndOfTheBook);

} // namespace

BENCHMARK_MAIN();

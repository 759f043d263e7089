// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader over time, beside its floor: how closely flash mode's ticks keep to the interval
// asked for, and whether memory grows over many steps and whole-book views. Prints one line per
// figure: measure, side (reader or floor), value, unit, tab-separated.
#include "BenchWindow.h"
#include "BookText.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace quorvel;
using quorvel::bench::Windows;

void report(const char *measure, const char *side, double value, const char *unit)
{
    std::printf("%s\t%s\t%.3f\t%s\n", measure, side, value, unit);
    std::fflush(stdout);
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

// The lateness of each tick: the time from the moment the interval was set to the tick, less the
// interval. The tick handler is connected before this probe, so the interval read after a tick
// is the one the tick itself set.
struct TickErrors
{
    std::vector<double> errors;
    std::vector<int> intervals;
};

TickErrors timeTicks(QTimer &timer, int ticks)
{
    TickErrors result;
    QElapsedTimer clock;
    QEventLoop loop;
    qint64 armedAt = 0;
    int armedInterval = timer.interval();
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.errors.push_back(double(now - armedAt) / 1e6 - armedInterval);
        result.intervals.push_back(armedInterval);
        armedAt = clock.nsecsElapsed();
        armedInterval = timer.interval();
        if (static_cast<int>(result.errors.size()) == ticks)
            loop.quit();
    });
    clock.start();
    armedAt = clock.nsecsElapsed();
    loop.exec();
    return result;
}

void reportTicks(const char *side, const TickErrors &ticks)
{
    report("flash_tick_error_median", side, percentile(ticks.errors, 0.5), "ms");
    report("flash_tick_error_p95", side, percentile(ticks.errors, 0.95), "ms");
}

void flashPacing(Windows &windows, int ticks)
{
    windows.dialogs.textAnswer = QStringLiteral("1");
    QTimer *pacing = windows.form->pacingTimer();
    windows.form->reader().flash(); // the timer starts here, with the interval it has
    const TickErrors reader = timeTicks(*pacing, ticks);
    windows.form->reader().StopFlash();
    reportTicks("reader", reader);

    // The floor: a bare timer of the same kind asked for the same intervals, doing nothing else.
    QTimer bare;
    bare.setTimerType(pacing->timerType());
    std::size_t next = 0;
    QObject::connect(&bare, &QTimer::timeout, [&] {
        bare.setInterval(reader.intervals[std::min(++next, reader.intervals.size() - 1)]);
    });
    bare.setInterval(reader.intervals.front());
    bare.start();
    const TickErrors floor = timeTicks(bare, ticks);
    reportTicks("floor", floor);
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

template <class Step, class View> void soak(const char *side, Step step, View view)
{
    constexpr int steps = 100000;
    constexpr int views = 1000;
    for (int i = 0; i < 1000; ++i)
        step(i);
    for (int i = 0; i < 10; ++i)
        view();
    Windows::settle();
    const double before = residentMegabytes();
    for (int i = 0; i < steps; ++i) {
        step(i);
        if (i % 100 == 0)
            Windows::settle();
    }
    Windows::settle();
    const double afterSteps = residentMegabytes();
    for (int i = 0; i < views; ++i) {
        view();
        Windows::settle();
    }
    const double afterViews = residentMegabytes();
    report("rss_at_start_of_soak", side, before, "MB");
    report("rss_growth_100k_steps", side, afterSteps - before, "MB");
    report("rss_growth_1k_book_views", side, afterViews - afterSteps, "MB");
}

void memoryOverTime(Windows &windows)
{
    Reader &reader = windows.form->reader();
    soak(
        "reader", [&](int) { reader.next(Sender::Window); }, [&] { reader.showWholeBook(); });

    std::vector<QString> lines;
    const BookText &book = BookText::compiledIn();
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter)
        for (int verse = 0; verse < BookText::versesPerChapter; ++verse)
            lines.push_back(QString::fromStdString(book.verseLine(chapter, verse)) +
                            QLatin1Char('\n'));
    const QString wholeBook = bench::wholeBookText(*windows.form);
    soak(
        "floor",
        [&](int i) {
            windows.floor.setPlainText(lines[static_cast<std::size_t>(i) % lines.size()]);
        },
        [&] { windows.floor.setPlainText(wholeBook); });
}

} // namespace

// Usage: reader_soak [ticks] (200 when not given).
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(std::atoi(argv[1]), 2) : 200;
    Windows windows;
    flashPacing(windows, ticks);
    memoryOverTime(windows);
    return 0;
}

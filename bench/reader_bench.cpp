// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a reader feels, each beside its floor: the same result got from a bare Qt text widget in
// one call, measured in the same process. Pairs are named "<measure>/reader" and
// "<measure>/floor"; the summary divides the one by the other.
#include "BenchWindow.h"
#include "BookText.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace {

using namespace quorvel;
using quorvel::bench::Windows;

// Times showing a verse, showing the whole book, finding a phrase and saving, through the reader's
// form and through plain Qt or file calls. main builds both windows, sets this pointer and only
// then runs the registered benchmarks, which use it unchecked. The benchmarks share the two
// windows, so what one leaves on show is there for the next; the find and save bodies therefore
// show the book again before their timed loop.
Windows *windows = nullptr;

// The lines of every verse, in reading order.
std::vector<QString> verseLines()
{
    std::vector<QString> lines;
    const BookText &book = BookText::compiledIn();
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter)
        for (int verse = 0; verse < BookText::versesPerChapter; ++verse)
            lines.push_back(QString::fromStdString(book.verseLine(chapter, verse)));
    return lines;
}

// A phrase that first occurs in the last verse of the book, so a search runs over nearly all of
// it.
std::string phraseNearTheEnd(const QString &book)
{
    const std::string last = BookText::compiledIn().verseLine(BookText::chapterCount - 1,
                                                              BookText::versesPerChapter - 1);
    // Tries the last 12 characters of the verse, then 13 and so on, growing towards its start. A
    // phrase is taken once its first occurrence, in any case, lies past nine tenths of the book:
    // beyond position 900 in a text of 1000. A phrase that is not found gives -1 and is passed
    // over.
    for (std::size_t length = 12; length <= last.size(); ++length) {
        const std::string phrase = last.substr(last.size() - length);
        if (book.indexOf(QString::fromStdString(phrase), 0, Qt::CaseInsensitive) >
            book.size() * 9 / 10)
            return phrase;
    }
    throw std::runtime_error("no phrase of the last verse is unique to the end of the book");
}

constexpr const char *absentPhrase = "quillworth of brass";

void showVerseReader(benchmark::State &state)
{
    Reader &reader = windows->form->reader();
    for (auto _ : state) {
        reader.next(Sender::Window);
        // Settling inside the loop counts the layout and painting in the time, as the floor does
        // too.
        Windows::settle();
    }
}
BENCHMARK(showVerseReader)->Name("verse/reader");

void showVerseFloor(benchmark::State &state)
{
    const std::vector<QString> lines = verseLines();
    std::size_t at = 0;
    for (auto _ : state) {
        windows->floor.setPlainText(lines[at] + QLatin1Char('\n'));
        // Wraps to the first verse after the last, since the library decides how many passes are
        // run.
        at = (at + 1) % lines.size();
        Windows::settle();
    }
}
BENCHMARK(showVerseFloor)->Name("verse/floor");

void wholeBookReader(benchmark::State &state)
{
    Reader &reader = windows->form->reader();
    for (auto _ : state) {
        reader.showWholeBook();
        Windows::settle();
    }
}
BENCHMARK(wholeBookReader)->Name("book/reader");

void wholeBookFloor(benchmark::State &state)
{
    // Built before the loop, so that collecting the lines is not timed. It also leaves the
    // reader's form showing the whole book.
    const QString book = bench::wholeBookText(*windows->form);
    for (auto _ : state) {
        windows->floor.setPlainText(book);
        Windows::settle();
    }
}
BENCHMARK(wholeBookFloor)->Name("book/floor");

// A find-next from the top: the match is selected and scrolled into view.
void findReader(benchmark::State &state, const std::string &phrase)
{
    Reader &reader = windows->form->reader();
    reader.showWholeBook();
    Windows::settle();
    for (auto _ : state) {
        // Back to the top on each pass, or the search would go on from the match selected by the
        // last one.
        windows->form->display().setSelStart(0);
        benchmark::DoNotOptimize(reader.findNext(phrase, {}));
    }
}

void findFloor(benchmark::State &state, const std::string &phrase)
{
    QTextEdit &edit = windows->floor;
    edit.setPlainText(bench::wholeBookText(*windows->form));
    Windows::settle();
    const QString what = QString::fromStdString(phrase);
    for (auto _ : state) {
        // The document's find starts at the beginning wherever this cursor is. The reset drops the
        // previous selection, so that selecting the match is a real change on every pass.
        edit.setTextCursor(QTextCursor(edit.document()));
        const QTextCursor found = edit.document()->find(what);
        if (!found.isNull()) {
            edit.setTextCursor(found);
            edit.ensureCursorVisible();
        }
    }
}

void findNearTheEndReader(benchmark::State &state)
{
    // The phrase is worked out before findReader is entered, so its cost stays outside the timed
    // loop.
    findReader(state, phraseNearTheEnd(bench::wholeBookText(*windows->form)));
}
BENCHMARK(findNearTheEndReader)->Name("find_near_end/reader");

void findNearTheEndFloor(benchmark::State &state)
{
    findFloor(state, phraseNearTheEnd(bench::wholeBookText(*windows->form)));
}
BENCHMARK(findNearTheEndFloor)->Name("find_near_end/floor");

void findAbsentReader(benchmark::State &state)
{
    findReader(state, absentPhrase);
}
BENCHMARK(findAbsentReader)->Name("find_absent/reader");

void findAbsentFloor(benchmark::State &state)
{
    findFloor(state, absentPhrase);
}
BENCHMARK(findAbsentFloor)->Name("find_absent/floor");

QString savePath()
{
    return windows->settingsDir.filePath(QStringLiteral("book.rtf"));
}

void saveReader(benchmark::State &state)
{
    windows->form->reader().showWholeBook();
    const std::string path = savePath().toStdString();
    for (auto _ : state)
        windows->form->display().saveToFile(path);
}
BENCHMARK(saveReader)->Name("save_rtf/reader");

// The same bytes the reader writes, in one write to the file, with or without waiting for them to
// reach the disk.
void writeBytes(benchmark::State &state, bool sync)
{
    windows->form->reader().showWholeBook();
    const std::string path = savePath().toStdString();
    // One untimed save supplies the bytes that the loop then writes to a second file in the same
    // folder.
    windows->form->display().saveToFile(path);
    QFile saved(savePath());
    if (!saved.open(QIODevice::ReadOnly))
        throw std::runtime_error("the saved book cannot be read back");
    const QByteArray bytes = saved.readAll();
    const std::string copy = path + ".plain";
    for (auto _ : state) {
        // Opening and closing are part of the time, and truncating makes each pass write the file
        // anew rather than over old content.
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())));
        if (sync)
            ::fsync(fd);
        ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void saveFloor(benchmark::State &state)
{
    writeBytes(state, false);
}
BENCHMARK(saveFloor)->Name("save_rtf/floor");

void saveSyncedFloor(benchmark::State &state)
{
    writeBytes(state, true);
}
BENCHMARK(saveSyncedFloor)->Name("save_rtf/floor_synced");

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the library's own flags out of argv; anything still left after the program name is
    // reported and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Widgets need a live QApplication, so this is declared after app and, being destroyed in
    // reverse order, goes before it.
    Windows shown;
    windows = &shown;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows = nullptr;
    return 0;
}

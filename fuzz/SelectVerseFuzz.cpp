// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Types arbitrary bytes as the answer to Select Verse. The position afterwards is either the one
// before or a verse of the book, always the one the plain model of the rule names, and the
// display shows exactly that verse; flash mode is off whatever the answer.
//
// Input: one byte of set-up (the starting verse, whether flash mode runs, whether the person
// cancels), then the answer.
#include "ManualPacingTimer.h"
#include "MemoryDisplay.h"
#include "Reader.h"
#include "ReferenceModels.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quorvel;

namespace {

class OneAnswer final : public InputBox
{
public:
    std::optional<std::string> answer;
    int asked = 0;

    std::optional<std::string> ask(const std::string &, const std::string &,
                                   const std::string &) override
    {
        ++asked;
        return answer;
    }
};

class NoNotices final : public MessageBox
{
public:
    void show(const std::string &, const std::string &) override { std::abort(); }
};

[[noreturn]] void fail(const char *what, const ReadingPosition &got, int chapter, int verse)
{
    std::fprintf(stderr, "%s: at %d,%d, the rule gives %d,%d\n", what, got.CurrentChapter,
                 got.CurrentVerse, chapter, verse);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t setup = data[0];
    const std::string answer(reinterpret_cast<const char *>(data + 1), size - 1);

    MemoryDisplay display;
    ManualPacingTimer timer;
    OneAnswer inputBox;
    NoNotices messageBox;
    Reader reader(BookText::compiledIn(), display, timer, inputBox, messageBox);

    const ReadingPosition start{setup % 5, (setup * 7) % 65};
    reader.goTo(start);
    if (setup & 0x80)
        timer.setEnabled(true);
    const bool cancels = (setup & 0x40) && (setup & 0x20);
    if (!cancels)
        inputBox.answer = answer;
    const std::string before = display.text();

    reader.selectVerse();

    if (inputBox.asked != 1 || reader.flashing())
        std::abort();
    const ReadingPosition got = reader.position();
    const auto target = cancels ? std::nullopt : reference::selectVerse(answer);
    if (!target) {
        if (got != start)
            fail("moved", got, start.CurrentChapter, start.CurrentVerse);
        if (display.text() != before)
            std::abort();
        return 0;
    }
    if (got.CurrentChapter != target->chapter || got.CurrentVerse != target->verse)
        fail("wrong verse", got, target->chapter, target->verse);
    static const char *const numerals[] = {"I", "II", "III", "IV", "V"};
    const std::string reference =
        std::string(numerals[target->chapter]) + "," + std::to_string(target->verse + 1) + ".";
    if (display.lines().size() != 1 || !display.lines()[0].starts_with(reference))
        fail("wrong text", got, target->chapter, target->verse);
    return 0;
}

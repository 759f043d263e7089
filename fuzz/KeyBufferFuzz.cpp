// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presses an arbitrary sequence of keys into the reader's key handler: its navigation keys, then
// the three-key jump. After every key the position is inside the book and equals what the plain
// models of the two rules give, the number of keys waiting in the buffer agrees, and the display
// shows the verse at the position.
//
// Input: each byte is a key code, except 0xFF, which takes the next four bytes as any 32-bit
// code at all (negative and huge ones included).
#include "ManualPacingTimer.h"
#include "MemoryDisplay.h"
#include "Reader.h"
#include "ReferenceModels.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

class NoQuestions final : public InputBox
{
public:
    std::optional<std::string> ask(const std::string &, const std::string &,
                                   const std::string &) override
    {
        std::abort();
    }
};

class NoNotices final : public MessageBox
{
public:
    void show(const std::string &, const std::string &) override { std::abort(); }
};

int waitingKeys(const KeyBuffer &buffer)
{
    int count = 0;
    for (const int slot : buffer.contents())
        count += slot != 0 ? 1 : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryDisplay display;
    ManualPacingTimer timer;
    NoQuestions inputBox;
    NoNotices messageBox;
    Reader reader(BookText::compiledIn(), display, timer, inputBox, messageBox);
    reader.goTo({2, 40});

    reference::ThreeKeys model;
    reference::Place expected{2, 40};
    static const char *const numerals[] = {"I", "II", "III", "IV", "V"};

    for (std::size_t i = 0; i < size;) {
        int key = data[i++];
        if (key == 0xFF && i + 4 <= size) {
            std::uint32_t wide;
            std::memcpy(&wide, data + i, sizeof wide);
            key = static_cast<int>(wide);
            i += 4;
        }
        reader.keyDown(key);
        const reference::Place stepped = reference::navigate(expected, key);
        const bool moved = stepped.chapter != expected.chapter || stepped.verse != expected.verse;
        expected = stepped;
        const auto jump = model.press(key);
        if (jump)
            expected = *jump;

        const ReadingPosition got = reader.position();
        if (got.CurrentChapter != expected.chapter || got.CurrentVerse != expected.verse) {
            std::fprintf(stderr, "key %d: at %d,%d, the rule gives %d,%d\n", key,
                         got.CurrentChapter, got.CurrentVerse, expected.chapter, expected.verse);
            std::abort();
        }
        if (waitingKeys(reader.keyBuffer()) != model.waiting()) {
            std::fprintf(stderr, "key %d: %d keys wait, the rule says %d\n", key,
                         waitingKeys(reader.keyBuffer()), model.waiting());
            std::abort();
        }
        if (!jump && !moved && i < size)
            continue;
        const std::string shown = std::string(numerals[expected.chapter]) + "," +
                                  std::to_string(expected.verse + 1) + ".";
        const std::vector<std::string> lines = display.lines();
        if (lines.size() != 1 || !lines[0].starts_with(shown))
            std::abort();
    }
    return 0;
}

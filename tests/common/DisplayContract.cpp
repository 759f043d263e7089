// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayContract.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace quorvel;
using quorvel::testing_support::DisplayContract;

namespace {

// Drives a display through its public interface alone and checks its text, selection, search, look
// and saved file, so the same tests can run against whatever a factory makes. The fixture asks the
// factory for a display before each test, and most tests then fill it line by line. Each appended
// line gains a carriage return and a line feed, so positions further on count two extra characters
// for each line before them.
void fill(Display &display, std::initializer_list<const char *> lines)
{
    for (const char *line : lines)
        display.appendLine(line);
}

// An empty line still costs its line end: "abc" makes 3 + 2 = 5, the empty line adds 2 and "de"
// adds 4, which gives 11.
TEST_P(DisplayContract, countsEveryLineEndAsTwoCharacters)
{
    EXPECT_EQ(display->textLength(), 0);
    display->appendLine("abc");
    EXPECT_EQ(display->text(), "abc\r\n");
    EXPECT_EQ(display->textLength(), 5);
    display->appendLine("");
    display->appendLine("de");
    EXPECT_EQ(display->text(), "abc\r\n\r\nde\r\n");
    EXPECT_EQ(display->textLength(), 11);
}

TEST_P(DisplayContract, clearEmptiesTextAndSelection)
{
    fill(*display, {"one", "two"});
    // The start has to be set before the length, because setting the start empties the selection.
    display->setSelStart(2);
    display->setSelLength(3);
    display->clear();
    EXPECT_EQ(display->text(), "");
    EXPECT_EQ(display->textLength(), 0);
    EXPECT_EQ(display->selLength(), 0);
    // Appending once more shows that the display still works after clear() and that no old text
    // comes back.
    display->appendLine("after");
    EXPECT_EQ(display->text(), "after\r\n");
}

TEST_P(DisplayContract, appendLinesAddsAStoreInOrder)
{
    display->appendLines({"first", "second", "third"});
    EXPECT_EQ(display->text(), "first\r\nsecond\r\nthird\r\n");
}

TEST_P(DisplayContract, selectionCountsPositionsAcrossLineEnds)
{
    fill(*display, {"abc", "defg", "hi"});
    // "abc\r\ndefg\r\nhi\r\n": 'd' is at 5, 'h' at 11.
    display->setSelStart(5);
    EXPECT_EQ(display->selStart(), 5);
    EXPECT_EQ(display->selLength(), 0);
    display->setSelLength(4);
    EXPECT_EQ(display->selStart(), 5);
    EXPECT_EQ(display->selLength(), 4);
    // Four characters are still selected at this point, so the call has a selection to drop.
    display->setSelStart(11);
    EXPECT_EQ(display->selStart(), 11) << "setting the start empties the selection";
    EXPECT_EQ(display->selLength(), 0);
    display->setSelStart(0);
    display->setSelLength(7); // "abc\r\nde" crosses a line end
    EXPECT_EQ(display->selLength(), 7);
}

// The text is 9 characters long, so 4 remain from position 5. A display should bound the length by
// what remains: adding the start to the largest int would overflow.
TEST_P(DisplayContract, aSelectionEndsWithinTheText)
{
    struct Case
    {
        const char *behaviour;
        int length;
        int selected;
    };
    const Case cases[] = {
        {"a length past the end stops at the end", 100, 4},
        {"the largest length stops at the end", std::numeric_limits<int>::max(), 4},
        {"a negative length selects nothing", -3, 0},
    };
    // "abc\r\nde\r\n": the selection starts at 'd', four characters before the end.
    fill(*display, {"abc", "de"});
    for (const Case &c : cases) {
        // Set again in each round, which also drops the selection left by the row before.
        display->setSelStart(5);
        display->setSelLength(c.length);
        EXPECT_EQ(display->selStart(), 5) << c.behaviour;
        EXPECT_EQ(display->selLength(), c.selected) << c.behaviour;
    }
}

TEST_P(DisplayContract, selectAllSelectsTheWholeText)
{
    fill(*display, {"abc", "de"});
    display->selectAll();
    EXPECT_EQ(display->selStart(), 0);
    // The whole text includes the last line end, so 9 characters are selected here, not 7.
    EXPECT_EQ(display->selLength(), display->textLength());
}

// The first endUpdate() closes just the inner bracket. Text appended inside either bracket must
// still arrive, in order; how often the display repaints is not checked here.
TEST_P(DisplayContract, updateBracketsNest)
{
    display->beginUpdate();
    display->beginUpdate();
    display->appendLine("inside");
    display->endUpdate();
    display->appendLine("still inside");
    display->endUpdate();
    EXPECT_EQ(display->text(), "inside\r\nstill inside\r\n");
}

// One search: the range begins at start and covers length characters, and expected is the position
// of the match in the whole text, or -1 for none.
struct FindCase
{
    const char *what;
    int start;
    int length;
    bool wholeWord;
    bool matchCase;
    int expected;
};

TEST_P(DisplayContract, findsForwardWithItsOptions)
{
    // "The lamp, the lamplighter\r\nTHE end_lamp\r\n"
    fill(*display, {"The lamp, the lamplighter", "THE end_lamp"});
    // The text has 41 characters; its second line starts at 25 + 2 = 27. A match must lie wholly
    // inside the range: "lamp" fills 4 to 7, so a length of 8 from 0 finds it and 7 does not. A
    // range may run past the end, and a start past the end finds nothing. An underscore counts as
    // part of a word, and a match may cross a line end.
    const FindCase cases[] = {
        {"the", 0, 100, false, false, 0},
        {"the", 1, 100, false, false, 10},
        {"the", 11, 100, false, false, 27},
        {"the", 0, 100, false, true, 10},
        {"THE", 1, 100, false, true, 27},
        {"lamp", 0, 100, true, false, 4},
        {"lamp", 5, 100, true, false, -1}, // lamplighter and end_lamp are not whole words
        {"lamp", 5, 100, false, false, 14},
        {"lamp", 0, 8, false, false, 4},
        {"lamp", 0, 8, true, false, 4},
        {"lamp", 0, 7, false, false, -1}, // the range ends inside the match
        {"lamp", 38, 1000, false, false, -1},
        {"p", 38, 1000, false, false, 38},
        {"", 0, 100, false, false, -1},
        {"the", 500, 100, false, false, -1},
        {"ter\r\nTHE", 0, 100, false, false, 22},
    };
    for (const FindCase &c : cases) {
        EXPECT_EQ(display->findText(c.what, c.start, c.length, {c.wholeWord, c.matchCase}),
                  c.expected)
            << '"' << c.what << "\" from " << c.start << " over " << c.length
            << (c.wholeWord ? " whole word" : "") << (c.matchCase ? " match case" : "");
    }
}

TEST_P(DisplayContract, fontAndBackgroundReadBackAsSet)
{
    DisplayFont font;
    font.name = "Liberation Serif";
    font.size = 21;
    font.color = 0x00336699;
    font.style = {true, false, true, false};
    display->setFont(font);
    display->setBackgroundColor(0x00102030);
    // Compares the whole font at once, so a name, size, colour or style that was lost or altered
    // on the way fails the test.
    EXPECT_EQ(display->font(), font);
    EXPECT_EQ(display->backgroundColor(), 0x00102030);

    display->setBackgroundColor(clWindow);
    font.color = clWindowText;
    display->setFont(font);
    EXPECT_EQ(display->backgroundColor(), clWindow) << "system colours stay system colours";
    EXPECT_EQ(display->font().color, clWindowText);
}

// Braces and backslashes are control characters in RTF, so the saved file must put a backslash
// before each one; the .txt name must not switch the display to plain text.
TEST_P(DisplayContract, savesRichTextWhateverTheExtension)
{
    fill(*display, {"Vashendral", "a {braced} back\\slash"});
    const auto path =
        std::filesystem::temp_directory_path() /
        ("quorvel-contract-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         GetParam().name + ".txt");
    display->saveToFile(path.string());
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // The content is already in memory, so the file can go before the checks run.
    std::filesystem::remove(path);
    EXPECT_TRUE(content.str().starts_with("{\\rtf1"));
    EXPECT_NE(content.str().find("a \\{braced\\} back\\\\slash"), std::string::npos);
}

// The parent folder does not exist, so opening the file fails even for the superuser, whom
// permission bits would not stop. EXPECT_THROW also accepts an exception derived from
// std::runtime_error.
TEST_P(DisplayContract, saveToAnUnwritablePlaceThrows)
{
    display->appendLine("x");
    EXPECT_THROW(display->saveToFile("/nonexistent-quorvel-dir/out.txt"), std::runtime_error);
}

} // namespace

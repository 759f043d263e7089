// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookText.h"
#include "MemoryDisplay.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace quorvel;

namespace {

// Indexed by the zero-based chapter, so numerals[3] is the "IV" that the verses of chapter 3 begin
// with.
const char *const numerals[] = {"I", "II", "III", "IV", "V"};

// The book as compiled in: every line well-formed, numbered, plain ASCII and within measure.
class CompiledBook : public testing::Test
{
protected:
    const BookText &book = BookText::compiledIn();
};

TEST_F(CompiledBook, hasFiveChaptersOfSixtyFiveVerses)
{
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter)
        EXPECT_EQ(book.chapterLines(chapter).size(), 65u) << "chapter " << numerals[chapter];
}

TEST_F(CompiledBook, everyLineIsNumberedByItsPlace)
{
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter) {
        const auto &lines = book.chapterLines(chapter);
        for (std::size_t verse = 0; verse < lines.size(); ++verse) {
            // Indices count from zero and references from one: chapter 1, verse 0 must begin with
            // "II,1.  ". The two assertions on this prefix end the test at a bad line, so the
            // later checks of the first letter and of back() see a line that holds text.
            const std::string prefix =
                std::string(numerals[chapter]) + "," + std::to_string(verse + 1) + ".  ";
            const std::string &line = lines[verse];
            ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
            ASSERT_GT(line.size(), prefix.size()) << "empty verse " << prefix;
            EXPECT_NE(line[prefix.size()], ' ') << prefix << "has more than two spaces";
            EXPECT_NE(line.back(), ' ') << prefix << "ends with a blank";
        }
    }
}

TEST_F(CompiledBook, holdsOnlyPrintableAscii)
{
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter) {
        for (const std::string &line : book.chapterLines(chapter)) {
            // Where char is signed, a byte above 127 is negative and fails the lower bound; where
            // it is unsigned, it fails the upper one. The cast in the message prints the byte as 0
            // to 255 either way.
            for (const char c : line)
                ASSERT_TRUE(c >= 32 && c <= 126) << "byte " << int(static_cast<unsigned char>(c))
                                                 << " in " << line.substr(0, 12);
        }
    }
}

TEST_F(CompiledBook, linesAndChaptersKeepTheirMeasures)
{
    // Target sizes in characters, one per chapter, with 5 percent allowed either way: 8000 accepts
    // 7600 to 8400. They add up to 46100, which lies within the margin of the whole-book check at
    // the end.
    const int targets[] = {8000, 7800, 7600, 9600, 13100};
    std::size_t shortest = SIZE_MAX, longest = 0, whole = 0;
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter) {
        int size = 0;
        for (const std::string &line : book.chapterLines(chapter)) {
            shortest = std::min(shortest, line.size());
            longest = std::max(longest, line.size());
            EXPECT_GE(line.size(), 26u) << line;
            EXPECT_LE(line.size(), 883u) << line.substr(0, 12);
            // The 2 stands for the carriage return and line feed that end a line on the display,
            // so 65 verses add 130 to a chapter.
            size += static_cast<int>(line.size()) + 2;
        }
        whole += static_cast<std::size_t>(size);
        EXPECT_NEAR(size, targets[chapter], targets[chapter] * 0.05)
            << "chapter " << numerals[chapter];
    }
    // The loop bounds each line between 26 and 883 characters. These two checks ask for spread as
    // well: at least one verse of 32 or fewer and at least one of 840 or more.
    EXPECT_LE(shortest, 32u) << "some verses are very short";
    EXPECT_GE(longest, 840u) << "one verse runs long";
    EXPECT_NEAR(static_cast<double>(whole), 46000.0, 46000.0 * 0.05);
}

TEST_F(CompiledBook, noVerseIsRepeated)
{
    std::set<std::string> seen;
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter) {
        for (const std::string &line : book.chapterLines(chapter)) {
            // The reference is cut off first, since it differs from line to line and would make
            // two equal verses look different.
            const std::string text = line.substr(line.find(".  ") + 3);
            EXPECT_TRUE(seen.insert(text).second) << "repeated: " << text.substr(0, 40);
        }
    }
}

// A refrain may come back word for word (the story of the sleeping animals, the lamp called
// Aunt), but a longer stretch shared by two verses is a passage copied by mistake.
TEST_F(CompiledBook, noTwoVersesShareALongPassage)
{
    constexpr std::size_t longestRefrain = 40;
    // Keys and values are views into the book's own lines, not copies, so those lines must stay
    // alive and unmoved for as long as the map is used.
    std::unordered_map<std::string_view, std::string_view> firstSeenIn;
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter) {
        for (const std::string &line : book.chapterLines(chapter)) {
            const std::string_view verse(line);
            const std::string_view text = verse.substr(verse.find(".  ") + 3);
            // Slides a window of 41 characters, one more than a refrain may have. A text of 41
            // characters gives one window and a text of 40 gives none.
            for (std::size_t at = 0; at + longestRefrain < text.size(); ++at) {
                const std::string_view passage = text.substr(at, longestRefrain + 1);
                // emplace keeps the first verse that held the passage. A repeat inside that same
                // verse passes, because the stored line equals the current one; another verse has
                // another reference and fails.
                const auto [seen, added] = firstSeenIn.emplace(passage, verse);
                EXPECT_TRUE(added || seen->second == verse)
                    << "\"" << passage << "\" in " << seen->second.substr(0, seen->second.find('.'))
                    << " and " << verse.substr(0, verse.find('.'));
            }
        }
    }
}

TEST_F(CompiledBook, wholeBookViewHasItsLayout)
{
    MemoryDisplay display;
    display.setSelStart(0);
    book.ShowWholeBook(display);
    const auto lines = display.lines();
    ASSERT_EQ(lines.size(), 338u);
    EXPECT_EQ(lines[0], "Vashendral");
    EXPECT_EQ(lines[1], "Calvessa");
    EXPECT_EQ(lines[2], "Imrath");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Chapter One");
    EXPECT_EQ(lines[5], book.verseLine(0, 0));
    EXPECT_EQ(lines[69], book.verseLine(0, 64));
    EXPECT_EQ(lines[70], "");
    EXPECT_EQ(lines[71], "Chapter Two");
    EXPECT_EQ(lines[4 + 4 * 67], "Chapter Five");
    EXPECT_EQ(lines.back(), book.verseLine(4, 64));
    EXPECT_EQ(lines.back().rfind("V,65.  ", 0), 0u);
    EXPECT_NEAR(display.textLength(), 46000, 46000 * 0.05);
}

// Layout rules on a small fixture book, where every line is known.
class WholeBookView : public testing::Test
{
protected:
    static std::string chapterText(const char *numeral)
    {
        std::string text;
        for (int verse = 1; verse <= 65; ++verse)
            text += std::string(numeral) + "," + std::to_string(verse) + ".  v\n";
        return text;
    }

    // Members are initialised in the order they are declared, so texts has to stand before book,
    // which is built from it.
    std::string texts[5] = {chapterText("I"), chapterText("II"), chapterText("III"),
                            chapterText("IV"), chapterText("V")};
    BookText book{{texts[0], texts[1], texts[2], texts[3], texts[4]}};
    MemoryDisplay display;
};

TEST_F(WholeBookView, isOneRepaintWithTheCaretAtTheTop)
{
    display.appendLine("a verse on show");
    // A caret away from the top makes the later check for 0 mean something, and the count taken
    // here leaves out the repaints of this setup.
    display.setSelStart(5);
    const int before = display.repaintCount();
    book.ShowWholeBook(display);
    EXPECT_EQ(display.repaintCount(), before + 1);
    EXPECT_EQ(display.updateDepth(), 0);
    EXPECT_EQ(display.selStart(), 0);
    EXPECT_EQ(display.scrolledTo(), 0);
    EXPECT_EQ(display.lines()[5], "I,1.  v");
}

TEST_F(WholeBookView, twiceGivesTheSameContent)
{
    book.ShowWholeBook(display);
    const std::string once = display.text();
    // The caret now stands inside the old text, so the second call must replace the content
    // wherever the caret is, neither adding to it nor inserting there.
    display.setSelStart(100);
    book.ShowWholeBook(display);
    EXPECT_EQ(display.text(), once);
    EXPECT_EQ(display.selStart(), 0);
}

TEST_F(WholeBookView, endsWithTheLastVerseAndItsLineEnd)
{
    book.ShowWholeBook(display);
    const std::string text = display.text();
    // The fixture's chapters end their lines with a bare line feed, but the display text has
    // carriage return and line feed. That final line end adds no empty line: the count stays 338.
    EXPECT_TRUE(text.ends_with("V,65.  v\r\n"));
    EXPECT_EQ(display.lines().size(), 338u);
}

TEST(BookFromText, acceptsCarriageReturnLineEnds)
{
    // The carriage return must not stay on the stored verse. Two verses are enough for a chapter
    // here, so 65 is not a condition for building a book.
    const std::string chapter = "I,1.  first\r\nI,2.  second\r\n";
    const BookText book({chapter, chapter, chapter, chapter, chapter});
    EXPECT_EQ(book.chapterLines(0).size(), 2u);
    EXPECT_EQ(book.verseLine(0, 1), "I,2.  second");
}

} // namespace

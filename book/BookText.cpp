// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookText.h"

#include "VerseData.h"

#include <cassert>

namespace quorvel {

namespace {

// Accepts both line endings and adds no empty line after a final newline: "a\r\nb\n" gives "a" and
// "b". Blank lines inside the text are kept and so shift the verse indices after them.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

BookText::BookText() : BookText(verse_data::chapters) {}

BookText::BookText(const std::array<std::string_view, chapterCount> &chapterTexts)
{
    for (int chapter = 0; chapter < chapterCount; ++chapter)
        m_chapters[chapter] = splitLines(chapterTexts[chapter]);
}

const BookText &BookText::compiledIn()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const BookText book;
    return book;
}

const std::string &BookText::verseLine(int chapter, int verse) const
{
    assert(chapter >= 0 && chapter < chapterCount);
    // The bound is the chapter's real line count, which depends on the text supplied. With NDEBUG
    // defined the asserts vanish and the caller's range is all that protects the indexing.
    assert(verse >= 0 && verse < static_cast<int>(m_chapters[chapter].size()));
    return m_chapters[chapter][verse];
}

const std::vector<std::string> &BookText::chapterLines(int chapter) const
{
    assert(chapter >= 0 && chapter < chapterCount);
    return m_chapters[chapter];
}

void BookText::ShowWholeBook(Display &display) const
{
    UpdateBracket bracket(display);
    display.clear();
    display.appendLine(title);
    display.appendLine(subtitle);
    display.appendLine(dedication);
    display.appendLine("");
    // Four title lines, five headings, four blank separators and 5 * 65 verses make 338 lines.
    for (int chapter = 0; chapter < chapterCount; ++chapter) {
        if (chapter > 0)
            display.appendLine("");
        display.appendLine(headings[chapter]);
        display.appendLines(m_chapters[chapter]);
    }
    // The caret moves only after the last append, while the bracket is still open.
    display.setSelStart(0);
    display.scrollCaretIntoView();
}

} // namespace quorvel

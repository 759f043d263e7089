// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one book the reader carries: its title block, chapter headings and 325 verse lines.
// Where the text is shown is the display's business; which verse is shown is the reader's.
#pragma once

#include "Display.h"

#include <array>
#include <string>
#include <vector>

namespace quorvel {

class BookText
{
public:
    static constexpr int chapterCount = 5;
    static constexpr int versesPerChapter = 65;

    // The book compiled into the program.
    BookText();
    // A book made of the given chapter texts, one verse line per text line.
    explicit BookText(const std::array<std::string_view, chapterCount> &chapterTexts);

    static const BookText &compiledIn();

    static constexpr std::string_view title = "Vashendral";
    static constexpr std::string_view subtitle = "Calvessa";
    static constexpr std::string_view dedication = "Imrath";
    static constexpr std::array<std::string_view, chapterCount> headings = {
        "Chapter One", "Chapter Two", "Chapter Three", "Chapter Four", "Chapter Five"};

    // Callers keep chapter in 0..4 and verse in 0..64.
    const std::string &verseLine(int chapter, int verse) const;
    const std::vector<std::string> &chapterLines(int chapter) const;

    // Fills the display with the title block and all five chapters, caret at the top,
    // in one update bracket: 338 lines.
    void ShowWholeBook(Display &display) const;

private:
    std::array<std::vector<std::string>, chapterCount> m_chapters;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryDisplay.h"

#include "RtfWriter.h"
#include "TextSearch.h"

#include <algorithm>

namespace quorvel {

// Holds the text as one string with a line end after each appended line, so positions and
// selections are plain offsets into it. Edits to the text and the look report here: outside an
// update bracket each counts as a repaint at once, while inside one the count waits for the
// outermost endUpdate(). Selection changes are not counted.
void MemoryDisplay::changed()
{
    if (m_updateDepth > 0)
        m_dirty = true;
    else
        ++m_repaints;
}

void MemoryDisplay::clear()
{
    m_text.clear();
    m_selStart = 0;
    m_selLength = 0;
    changed();
}

void MemoryDisplay::appendLine(std::string_view line)
{
    m_text.append(line);
    m_text.append(lineEnd);
    changed();
}

void MemoryDisplay::beginUpdate()
{
    ++m_updateDepth;
}

void MemoryDisplay::endUpdate()
{
    // An endUpdate() without a beginUpdate() is ignored, which keeps the depth from falling below
    // zero.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        // A bracket repaints once at its end, whether or not anything changed in it.
        ++m_repaints;
        m_dirty = false;
    }
}

void MemoryDisplay::setSelStart(int position)
{
    m_selStart = std::clamp(position, 0, textLength());
    m_selLength = 0;
}

void MemoryDisplay::setSelLength(int length)
{
    // The start already lies within the text, so the upper bound is never negative. With 9
    // characters and a start of 5, a length of 100 becomes 4 and -3 becomes 0.
    m_selLength = std::clamp(length, 0, textLength() - m_selStart);
}

void MemoryDisplay::selectAll()
{
    m_selStart = 0;
    m_selLength = textLength();
}

void MemoryDisplay::copy()
{
    // With nothing selected, the clipboard keeps what it held.
    if (m_selLength > 0)
        m_clipboard = m_text.substr(static_cast<std::size_t>(m_selStart),
                                    static_cast<std::size_t>(m_selLength));
}

int MemoryDisplay::findText(std::string_view what, int start, int length, FindOptions options) const
{
    return findInText(m_text, what, start, length, options);
}

void MemoryDisplay::saveToFile(const std::string &path)
{
    RtfDocument document;
    document.lines = lines();
    document.font = m_font;
    document.textColor = m_font.color;
    document.backgroundColor = m_background;
    writeRtfFile(path, document);
}

void MemoryDisplay::print(const std::string &title)
{
    // Stores a copy of the text, so later edits do not alter a job already printed.
    m_printJobs.push_back({title, m_text});
}

void MemoryDisplay::setFont(const DisplayFont &font)
{
    m_font = font;
    changed();
}

void MemoryDisplay::setBackgroundColor(Color color)
{
    m_background = color;
    changed();
}

// Splits the text at its line ends and leaves them out. The loop stops once the last line end is
// passed, so no empty entry follows it: appending "a" and "" gives two entries, and an empty text
// gives none.
std::vector<std::string> MemoryDisplay::lines() const
{
    std::vector<std::string> result;
    std::size_t from = 0;
    while (from < m_text.size()) {
        const std::size_t end = m_text.find(lineEnd, from);
        if (end == std::string::npos) {
            result.push_back(m_text.substr(from));
            break;
        }
        result.push_back(m_text.substr(from, end - from));
        from = end + lineEnd.size();
    }
    return result;
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The contract of the reader's display: the one text area that shows verses and the whole book.
// Positions and lengths count every line end as two characters (carriage return, line feed).
// How the text is drawn, saved or printed is left to each implementation.
#pragma once

#include "Color.h"
#include "Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct FindOptions
{
    bool wholeWord = false;
    bool matchCase = false;
};

inline constexpr std::string_view lineEnd = "\r\n";

class Display
{
public:
    virtual ~Display() = default;

    virtual void clear() = 0;
    virtual void appendLine(std::string_view line) = 0;
    void appendLines(const std::vector<std::string> &lines)
    {
        for (const auto &line : lines)
            appendLine(line);
    }

    // Brackets nest by count; the outermost endUpdate repaints once.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;

    virtual std::string text() const = 0;
    virtual int textLength() const = 0;

    // Setting the start places the caret there and empties the selection.
    virtual int selStart() const = 0;
    virtual void setSelStart(int position) = 0;
    virtual int selLength() const = 0;
    virtual void setSelLength(int length) = 0;
    virtual void scrollCaretIntoView() = 0;
    virtual void selectAll() = 0;
    virtual void copy() = 0;

    // Searches forward from start over length characters (clipped to the text's end);
    // returns the position of the first match or -1.
    virtual int findText(std::string_view what, int start, int length,
                         FindOptions options) const = 0;

    // Both throw std::runtime_error with a message for the reader when they fail.
    virtual void saveToFile(const std::string &path) = 0;
    virtual void print(const std::string &title) = 0;

    virtual DisplayFont font() const = 0;
    virtual void setFont(const DisplayFont &font) = 0;
    virtual Color backgroundColor() const = 0;
    virtual void setBackgroundColor(Color color) = 0;
};

// RAII form of the update bracket.
class UpdateBracket
{
public:
    explicit UpdateBracket(Display &display) : m_display(display) { m_display.beginUpdate(); }
    ~UpdateBracket() { m_display.endUpdate(); }
    UpdateBracket(const UpdateBracket &) = delete;
    UpdateBracket &operator=(const UpdateBracket &) = delete;

private:
    Display &m_display;
};

} // namespace quorvel

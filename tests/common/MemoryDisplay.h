// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A complete display that keeps its text, selection, look, clipboard and print jobs in memory.
// It backs the tests, fuzz targets and benchmarks; the program itself has only the one over Qt.
#pragma once

#include "Display.h"

#include <string>
#include <vector>

namespace quorvel {

class MemoryDisplay final : public Display
{
public:
    struct PrintJob
    {
        std::string title;
        std::string text;
    };

    void clear() override;
    void appendLine(std::string_view line) override;
    void beginUpdate() override;
    void endUpdate() override;
    std::string text() const override { return m_text; }
    int textLength() const override { return static_cast<int>(m_text.size()); }
    int selStart() const override { return m_selStart; }
    void setSelStart(int position) override;
    int selLength() const override { return m_selLength; }
    void setSelLength(int length) override;
    void scrollCaretIntoView() override { m_scrolledTo = m_selStart; }
    void selectAll() override;
    void copy() override;
    int findText(std::string_view what, int start, int length, FindOptions options) const override;
    void saveToFile(const std::string &path) override;
    void print(const std::string &title) override;
    DisplayFont font() const override { return m_font; }
    void setFont(const DisplayFont &font) override;
    Color backgroundColor() const override { return m_background; }
    void setBackgroundColor(Color color) override;

    // What a viewer of this display would have seen.
    int repaintCount() const { return m_repaints; }
    int updateDepth() const { return m_updateDepth; }
    int scrolledTo() const { return m_scrolledTo; }
    const std::string &clipboard() const { return m_clipboard; }
    const std::vector<PrintJob> &printJobs() const { return m_printJobs; }
    std::vector<std::string> lines() const;

private:
    void changed();

    std::string m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    int m_updateDepth = 0;
    bool m_dirty = false;
    int m_repaints = 0;
    int m_scrolledTo = 0;
    DisplayFont m_font;
    Color m_background = clWindow;
    std::string m_clipboard;
    std::vector<PrintJob> m_printJobs;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's display over a read-only Qt text widget, counting positions as the contract does
// (a line end is two characters). Which text to show is the reader's business.
#pragma once

#include "Display.h"

#include <QPalette>
#include <vector>

class QFont;
class QPrinter;
class QTextEdit;

namespace quorvel {

// The reader's font as Qt draws it, and back: face, point size and the four styles. The point
// size of a font Qt measures in pixels comes back as -1, for the caller to judge.
QFont toQFont(const DisplayFont &font);
DisplayFont displayFontOf(const QFont &font, Color color);

class QtDisplay final : public Display
{
public:
    explicit QtDisplay(QTextEdit *edit);

    void clear() override;
    void appendLine(std::string_view line) override;
    void beginUpdate() override;
    void endUpdate() override;
    std::string text() const override;
    int textLength() const override { return m_length; }
    int selStart() const override;
    void setSelStart(int position) override;
    int selLength() const override;
    void setSelLength(int length) override;
    void scrollCaretIntoView() override;
    void selectAll() override;
    void copy() override;
    int findText(std::string_view what, int start, int length, FindOptions options) const override;
    void saveToFile(const std::string &path) override;
    void print(const std::string &title) override;
    DisplayFont font() const override { return m_font; }
    void setFont(const DisplayFont &font) override;
    Color backgroundColor() const override { return m_background; }
    void setBackgroundColor(Color color) override;

    // The printer that print() uses; the window sets it up through its print dialog.
    void setPrinter(QPrinter *printer) { m_printer = printer; }
    // Applies the colours again, for when the desktop's palette has changed.
    void refreshColors();
    // The colours as drawn now, with system colours resolved.
    QColor textQColor() const;
    QColor backgroundQColor() const;
    std::vector<std::string> lines() const;

private:
    int toQt(int position) const;
    int fromQt(int position) const;
    int lineLength(std::size_t line) const;
    QPalette systemPalette() const;
    // Hands the lines appended inside an update bracket to the document. Whatever reads or
    // places positions calls it first, so the buffering never shows.
    void handOverPending() const;

    QTextEdit *m_edit;
    QPrinter *m_printer = nullptr;
    std::vector<int> m_lineStarts; // contract position of each line's first character
    int m_length = 0;
    int m_updateDepth = 0;
    // Lines appended inside the update bracket and not yet in the document, each ending in a
    // paragraph break: one insertion lays the document out once instead of once per line.
    mutable QString m_pending;
    DisplayFont m_font;
    Color m_background = clWindow;
};

} // namespace quorvel

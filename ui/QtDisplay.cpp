// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDisplay.h"

#include "Printing.h"
#include "RtfWriter.h"
#include "SystemColors.h"
#include "TextSearch.h"

#include <QApplication>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <stdexcept>

namespace quorvel {

// The document always ends with an empty paragraph after the last line, like a rich-text control
// whose every line carries its line end. So the position after the last line end exists, and
// every contract position maps onto a Qt position by dropping one character per line end.

QtDisplay::QtDisplay(QTextEdit *edit) : m_edit(edit)
{
    m_edit->document()->setUndoRedoEnabled(false);
    setFont(m_font);
    setBackgroundColor(m_background);
}

int QtDisplay::lineLength(std::size_t line) const
{
    const int next = line + 1 < m_lineStarts.size() ? m_lineStarts[line + 1] : m_length;
    return next - m_lineStarts[line] - 2;
}

int QtDisplay::toQt(int position) const
{
    position = std::clamp(position, 0, m_length);
    if (m_lineStarts.empty())
        return 0;
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    const auto line = static_cast<std::size_t>(after - m_lineStarts.begin() - 1);
    const int within = position - m_lineStarts[line];
    const int length = lineLength(line);
    const int qtLineStart = m_lineStarts[line] - static_cast<int>(line);
    if (within <= length)
        return qtLineStart + within;
    if (within == length + 1) // between carriage return and line feed
        return qtLineStart + length;
    return qtLineStart + length + 1; // after the last line end
}

int QtDisplay::fromQt(int position) const
{
    handOverPending();
    const QTextBlock block = m_edit->document()->findBlock(position);
    const auto line = static_cast<std::size_t>(std::max(block.blockNumber(), 0));
    if (line >= m_lineStarts.size())
        return m_length;
    return m_lineStarts[line] + std::min(position - block.position(), lineLength(line));
}

void QtDisplay::clear()
{
    m_pending.clear();
    m_edit->document()->clear();
    m_lineStarts.clear();
    m_length = 0;
}

void QtDisplay::appendLine(std::string_view line)
{
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    m_lineStarts.push_back(m_length);
    m_length += static_cast<int>(text.size()) + 2;
    m_pending += text;
    m_pending += QLatin1Char('\n');
    if (m_updateDepth == 0)
        handOverPending();
}

void QtDisplay::handOverPending() const
{
    if (m_pending.isEmpty())
        return;
    // Every line feed becomes a paragraph break. Into an empty document the text goes as the
    // widget's whole text: then the layout is done lazily, the part on screen first, and the
    // widget's caret does not ride along to the end (moving it back from there would lay out all
    // 338 lines before the first paint).
    QTextDocument *document = m_edit->document();
    if (document->isEmpty()) {
        m_edit->setPlainText(m_pending);
    } else {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(m_pending);
    }
    m_pending.clear();
}

void QtDisplay::beginUpdate()
{
    if (m_updateDepth++ == 0)
        m_edit->setUpdatesEnabled(false);
}

void QtDisplay::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        handOverPending();
        m_edit->setUpdatesEnabled(true); // repaints once
    }
}

std::vector<std::string> QtDisplay::lines() const
{
    handOverPending();
    std::vector<std::string> result;
    result.reserve(m_lineStarts.size());
    QTextBlock block = m_edit->document()->firstBlock();
    for (std::size_t i = 0; i < m_lineStarts.size() && block.isValid(); ++i, block = block.next())
        result.push_back(block.text().toStdString());
    return result;
}

std::string QtDisplay::text() const
{
    std::string result;
    result.reserve(static_cast<std::size_t>(m_length));
    for (const std::string &line : lines()) {
        result += line;
        result += lineEnd;
    }
    return result;
}

int QtDisplay::selStart() const
{
    handOverPending();
    return fromQt(m_edit->textCursor().selectionStart());
}

void QtDisplay::setSelStart(int position)
{
    handOverPending();
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(toQt(position));
    m_edit->setTextCursor(cursor);
}

int QtDisplay::selLength() const
{
    handOverPending();
    const QTextCursor cursor = m_edit->textCursor();
    return fromQt(cursor.selectionEnd()) - fromQt(cursor.selectionStart());
}

void QtDisplay::setSelLength(int length)
{
    handOverPending();
    const int start = selStart();
    // Clamped before the sum, which would overflow for the longest lengths.
    const int end = start + std::clamp(length, 0, m_length - start);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(toQt(start));
    cursor.setPosition(toQt(end), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void QtDisplay::scrollCaretIntoView()
{
    handOverPending();
    m_edit->ensureCursorVisible();
}

void QtDisplay::selectAll()
{
    setSelStart(0);
    setSelLength(m_length);
}

void QtDisplay::copy()
{
    handOverPending();
    if (m_edit->textCursor().hasSelection())
        m_edit->copy();
}

int QtDisplay::findText(std::string_view what, int start, int length, FindOptions options) const
{
    return findInText(text(), what, start, length, options);
}

void QtDisplay::saveToFile(const std::string &path)
{
    RtfDocument document;
    document.lines = lines();
    document.font = m_font;
    document.textColor = fromQColor(textQColor());
    document.backgroundColor = fromQColor(backgroundQColor());
    writeRtfFile(path, document);
}

void QtDisplay::print(const std::string &title)
{
    if (!m_printer)
        throw std::runtime_error("No printer has been chosen.");
    // With no print server, or a printer name that names no queue, Qt quietly turns the printer
    // into a PDF writer with no file to write to.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty())
        throw std::runtime_error(
            "No printer is available to print on. Set up a printer, or print to a PDF file.");
    QStringList lineList;
    for (const std::string &line : lines())
        lineList.append(QString::fromStdString(line));
    printLines(*m_printer, lineList, m_edit->font(), textQColor(), backgroundQColor(),
               QString::fromStdString(title));
}

QPalette QtDisplay::systemPalette() const
{
    return QApplication::palette(m_edit);
}

QColor QtDisplay::textQColor() const
{
    return toQColor(m_font.color, systemPalette());
}

QColor QtDisplay::backgroundQColor() const
{
    return toQColor(m_background, systemPalette());
}

QFont toQFont(const DisplayFont &font)
{
    QFont qfont(QString::fromStdString(font.name));
    qfont.setPointSize(std::max(font.size, 1));
    qfont.setBold(font.style.bold);
    qfont.setItalic(font.style.italic);
    qfont.setUnderline(font.style.underline);
    qfont.setStrikeOut(font.style.strikeOut);
    return qfont;
}

DisplayFont displayFontOf(const QFont &font, Color color)
{
    DisplayFont result;
    result.name = font.family().toStdString();
    result.size = font.pointSize();
    result.style = {font.bold(), font.italic(), font.underline(), font.strikeOut()};
    result.color = color;
    return result;
}

void QtDisplay::setFont(const DisplayFont &font)
{
    m_font = font;
    m_edit->setFont(toQFont(font));
    refreshColors();
}

void QtDisplay::setBackgroundColor(Color color)
{
    m_background = color;
    refreshColors();
}

void QtDisplay::refreshColors()
{
    QPalette palette = m_edit->palette();
    const QColor text = textQColor();
    const QColor background = backgroundQColor();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Window, background);
    }
    m_edit->setPalette(palette);
    m_edit->viewport()->setPalette(palette);
}

} // namespace quorvel

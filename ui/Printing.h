// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints lines of text as one print job, word-wrapped and paginated over the printable area.
// Choosing the printer and deciding what text to print are left to the caller.
#pragma once

#include <QStringList>

class QColor;
class QFont;
class QPrinter;
class QString;

namespace quorvel {

// Throws std::runtime_error, saying so, when the printer does not print on the printer the
// user chose (chosenPrinter, empty for a file) or that printer is no longer there: Qt keeps
// the printer it had when it is handed a name that names no queue, and printing then would
// put the job on another printer without a word.
void checkPrinterIsTheChosenOne(const QPrinter &printer, const QString &chosenPrinter);

// Each line is one paragraph; empty lines keep their height. The font's point size is
// honoured at the printer's resolution. Every page's printable area is filled with the
// background colour; nothing else (margins, headers, page numbers) is added.
// Throws std::runtime_error when the print job cannot be started or finished.
void printLines(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &text,
                const QColor &background, const QString &documentTitle);

} // namespace quorvel

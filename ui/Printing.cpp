// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Printing.h"

#include "AtomicReplace.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

#include <stdexcept>
#include <system_error>

namespace quorvel {

namespace {

QString printTarget(const QPrinter &printer, const QString &outputFile)
{
    if (!outputFile.isEmpty())
        return outputFile;
    if (!printer.printerName().isEmpty())
        return printer.printerName();
    return QStringLiteral("the default printer");
}

// outputFile: the file the user chose to print to, empty for a printer; it names the target in
// messages whatever the printer is writing to.
void printJob(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &text,
              const QColor &background, const QString &outputFile);

} // namespace

void checkPrinterIsTheChosenOne(const QPrinter &printer, const QString &chosenPrinter)
{
    const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
    const QString named =
        chosenPrinter.isEmpty() && toPrinter ? printer.printerName() : chosenPrinter;
    if (named.isEmpty())
        return;
    if (toPrinter && printer.printerName() == named &&
        QPrinterInfo::availablePrinterNames().contains(named))
        return;
    throw std::runtime_error(
        QStringLiteral("No printer named \"%1\" is available to print on. Choose another "
                       "printer, or print to a PDF file.")
            .arg(named)
            .toStdString());
}

void printLines(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &text,
                const QColor &background, const QString &documentTitle)
{
    printer.setDocName(documentTitle);
    const QString outputFile = printer.outputFileName();
    if (outputFile.isEmpty()) {
        printJob(printer, lines, font, text, background, outputFile);
        return;
    }
    // A print to a file is written like any file of ours: into a temporary file that replaces the
    // chosen one only once the whole job is on the disk. A failed job leaves no part of itself,
    // an older file stays as it was, and only a regular file (or a new name) is ever written.
    bool started = false;
    try {
        replaceFileWith(QFile::encodeName(outputFile).toStdString(),
                        [&](const std::string &temporaryPath) {
                            started = true;
                            printer.setOutputFileName(
                                QFile::decodeName(QByteArray::fromStdString(temporaryPath)));
                            printJob(printer, lines, font, text, background, outputFile);
                        });
    } catch (const std::system_error &error) {
        printer.setOutputFileName(outputFile);
        // The system's message names the chosen file and says why.
        throw std::runtime_error(std::string("Printing failed: could not ") +
                                 (started ? "finish" : "start") + " the print job on " +
                                 error.what());
    } catch (...) {
        printer.setOutputFileName(outputFile);
        throw;
    }
    printer.setOutputFileName(outputFile);
}

namespace {

void printJob(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &text,
              const QColor &background, const QString &outputFile)
{
    const auto fail = [&](const QString &what) {
        throw std::runtime_error(QStringLiteral("Printing failed: could not %1 the print job on %2")
                                     .arg(what, printTarget(printer, outputFile))
                                     .toStdString());
    };

    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("start"));

    // With the painter begun the printable area is final, and the painter's origin is its top
    // left corner.
    const QRectF pageArea(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    painter.fillRect(pageArea, background);
    painter.setPen(text);

    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Each printed line is placed on exactly one page: a line that does not fit below the last
    // one starts the next page. Laying text out by hand, rather than clipping a paginated
    // document page by page, keeps a line at a page boundary from being drawn on both pages.
    qreal y = 0;
    for (const QString &line : lines) {
        // Laying out against the printer makes point sizes come out right at its resolution.
        QTextLayout layout(line, font, &printer);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
            row.setLineWidth(pageArea.width());
        layout.endLayout();

        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine row = layout.lineAt(index);
            if (y > 0 && y + row.height() > pageArea.height()) {
                if (!printer.newPage())
                    fail(QStringLiteral("continue"));
                painter.fillRect(pageArea, background);
                y = 0;
            }
            row.draw(&painter, QPointF(0, y - row.y()));
            y += row.height();
        }
    }

    if (!painter.end())
        fail(QStringLiteral("finish"));
}

} // namespace

} // namespace quorvel

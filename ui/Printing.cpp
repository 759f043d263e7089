#include "Printing.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <stdexcept>

namespace quorvel {

namespace {

QString printTarget(const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    if (!printer.printerName().isEmpty())
        return printer.printerName();
    return QStringLiteral("the default printer");
}

[[noreturn]] void fail(const QString &what, const QPrinter &printer)
{
    throw std::runtime_error(QStringLiteral("Printing failed: could not %1 the print job on %2")
                                 .arg(what, printTarget(printer))
                                 .toStdString());
}

} // namespace

void printLines(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &text,
                const QColor &background, const QString &documentTitle)
{
    printer.setDocName(documentTitle);

    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("start"), printer);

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
                    fail(QStringLiteral("continue"), printer);
                painter.fillRect(pageArea, background);
                y = 0;
            }
            row.draw(&painter, QPointF(0, y - row.y()));
            y += row.height();
        }
    }

    if (!painter.end())
        fail(QStringLiteral("finish"), printer);
}

} // namespace quorvel

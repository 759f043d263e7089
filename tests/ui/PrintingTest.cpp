// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Printing.h"

#include "FileNodes.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace {

// Prints made-up verse to PDF through quorvel::printLines and reads the result back with the
// poppler command line tools, so the checks rest on what another program finds in the file.
// bookOfVerse supplies the lines, a slot prints them on a QPrinter, and the helpers built on
// runTool turn the PDF into a title, a page count or text to compare. Slots share the temporary
// folder m_dir under file names of their own, while the rows that compare a folder's whole listing
// make a fresh one. A print that cannot be completed is expected to throw std::runtime_error.
const QString bookTitle = QStringLiteral("Quorvel Vashendral.");

// A book of the real shape: title block, five chapters of 65 verses, 338 lines, with verses
// from a few words up to about 880 characters, some far longer than a printed line.
QStringList bookOfVerse()
{
    static const QStringList words = {
        QStringLiteral("river"),  QStringLiteral("lamp"),    QStringLiteral("field"),
        QStringLiteral("reeds"),  QStringLiteral("snow"),    QStringLiteral("flood"),
        QStringLiteral("willow"), QStringLiteral("slate"),   QStringLiteral("noon"),
        QStringLiteral("wind,"),  QStringLiteral("office"),  QStringLiteral("thaw;"),
        QStringLiteral("heron"),  QStringLiteral("harbour"), QStringLiteral("roof."),
    };
    static const QStringList numerals = {QStringLiteral("I"), QStringLiteral("II"),
                                         QStringLiteral("III"), QStringLiteral("IV"),
                                         QStringLiteral("V")};
    static const QStringList headings = {
        QStringLiteral("Chapter One"), QStringLiteral("Chapter Two"),
        QStringLiteral("Chapter Three"), QStringLiteral("Chapter Four"),
        QStringLiteral("Chapter Five")};

    // The count of 338 comes from these 4 lines, then 5 chapters of one heading and 65 verses
    // (330), then 4 blank lines between chapters. A change to any of these has to be matched by
    // the size check in theWholeBookIsPrintedOnceInOrder.
    QStringList lines = {QStringLiteral("Vashendral"), QStringLiteral("Calvessa"),
                         QStringLiteral("Imrath"), QString()};
    for (int chapter = 0; chapter < 5; ++chapter) {
        if (chapter > 0)
            lines << QString();
        lines << headings[chapter];
        for (int verse = 0; verse < 65; ++verse) {
            // The target length runs from 20 to 880. Since 193 and 861 share no factor, the 65
            // verses of a chapter get 65 different targets: chapter 0 starts with 20, 213 and 406.
            // The formula holds no randomness, so each run prints the same book.
            const int length = 20 + (verse * 193 + chapter * 71) % 861;
            QString line = QStringLiteral("%1,%2. ").arg(numerals[chapter]).arg(verse + 1);
            // Whole words are added until the target is reached, so a line can pass it by part of
            // a word. Verse 0 of chapter 0 aims at 20 and grows from "I,1. " through 11 and 16 to
            // 22 characters, "I,1.  river lamp field". Starting at verse + chapter keeps
            // neighbouring verses from opening with the same word.
            for (int word = verse + chapter; line.size() < length; ++word)
                line += QLatin1Char(' ') + words[word % words.size()];
            lines << line;
        }
    }
    return lines;
}

QString withoutSpaces(const QString &text)
{
    // Ligatures come back from the PDF as single characters; compatibility folding undoes that.
    QString folded = text.normalized(QString::NormalizationForm_KC);
    // The pattern takes line ends and the form feeds between pages along with blanks, so wrapping
    // and page breaks do not count as differences.
    folded.remove(QRegularExpression(QStringLiteral("\\s")));
    return folded;
}

// Compares long texts by their first difference, which says far more than two pages of text.
bool sameText(const QString &actual, const QString &expected)
{
    if (actual == expected)
        return true;
    // The walk stops at the end of the shorter text, so when one text is the beginning of the
    // other, the reported position is the shorter length and one of the two excerpts is empty. For
    // "abc" against "abd" it stops at 2.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    qWarning("Texts differ at %lld of %lld/%lld: printed \"%s\", expected \"%s\"", qint64(at),
             qint64(actual.size()), qint64(expected.size()), qPrintable(actual.mid(at, 60)),
             qPrintable(expected.mid(at, 60)));
    return false;
}

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted()) {
        // The QVERIFY and QFAIL macros contain a bare return, which does not compile in a function
        // that returns a QString. Calling qFail directly records the failure but lets the test
        // slot run on, so callers have to cope with the empty string returned here.
        QTest::qFail(
            qPrintable(QStringLiteral("%1 is missing: install Debian's poppler-utils").arg(tool)),
            __FILE__, __LINE__);
        return {};
    }
    process.waitForFinished(15000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 %2 failed: %3")
                                    .arg(tool, arguments.join(QLatin1Char(' ')),
                                         QString::fromLocal8Bit(process.readAllStandardError()))),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCountOf(const QString &pdf)
{
    // The multiline option lets ^ and $ match at each line of pdfinfo's report rather than only at
    // its two ends. "Pages:   12" gives 12, and a report without such a line gives 0, because an
    // empty capture converts to 0.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s*(\\d+)$"),
                                   QRegularExpression::MultilineOption);
    return pages.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString titleOf(const QString &pdf)
{
    const QRegularExpression title(QStringLiteral("^Title:\\s*(.*)$"),
                                   QRegularExpression::MultilineOption);
    // Trimming drops blanks left around the captured title, so the callers can compare it with
    // bookTitle directly.
    return title.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

} // namespace

// Qt Test runs each private slot as a test, and calls a slot whose name ends in _data first to
// supply the rows for its partner. initTestCase runs once before everything and init before each
// test row, so neither may be renamed.
class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void theWholeBookIsPrintedOnceInOrder_data();
    void theWholeBookIsPrintedOnceInOrder();
    void emptyLinesKeepTheirHeight();
    void pagesUseTheChosenFontAndColours_data();
    void pagesUseTheChosenFontAndColours();
    void printingTwiceInARowGivesTwoWholeJobs();
    void anUnwritableOutputFails();
    void aFailedPrintToAFileLeavesNothingBehind_data();
    void aFailedPrintToAFileLeavesNothingBehind();

private:
    void printToPdf(QPrinter &printer, const QString &path, const QStringList &lines);

    QTemporaryDir m_dir;
};

void PrintingTest::initTestCase()
{
    // A missing tool is reported here once: when initTestCase fails, Qt Test runs none of the test
    // slots, so there is no string of confusing failures from empty tool output.
    for (const char *tool : {"pdfinfo", "pdftotext", "pdffonts", "pdftoppm"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: install Debian's poppler-utils")
                                .arg(QLatin1String(tool))));
    }
}

void PrintingTest::init()
{
    QVERIFY(m_dir.isValid());
}

void PrintingTest::printToPdf(QPrinter &printer, const QString &path, const QStringList &lines)
{
    // The printer belongs to the caller and is set up afresh on each call, which lets a test send
    // several jobs through one QPrinter under different file names.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    quorvel::printLines(printer, lines, QFont(QStringLiteral("DejaVu Sans"), 16), Qt::black,
                        Qt::white, bookTitle);
}

void PrintingTest::theWholeBookIsPrintedOnceInOrder_data()
{
    QTest::addColumn<QPrinter::PrinterMode>("mode");
    // The two modes differ widely in dots per inch. A layout that mixes up device pixels and
    // points could look right in one of them and lose or repeat text in the other.
    QTest::newRow("at screen resolution") << QPrinter::ScreenResolution;
    QTest::newRow("at printer resolution") << QPrinter::HighResolution;
}

void PrintingTest::theWholeBookIsPrintedOnceInOrder()
{
    QFETCH(QPrinter::PrinterMode, mode);
    const QStringList book = bookOfVerse();
    QCOMPARE(book.size(), 338);
    const QString pdf = m_dir.filePath(QStringLiteral("book.pdf"));
    QPrinter printer(mode);
    QElapsedTimer clock;
    clock.start();
    printToPdf(printer, pdf, book);
    const qint64 milliseconds = clock.elapsed();

    QCOMPARE(titleOf(pdf), bookTitle);
    const int pages = pageCountOf(pdf);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    qInfo("The book printed on %d pages in %lld ms", pages, milliseconds);

    const QString printed = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so their number has to agree with the page count
    // that pdfinfo reports.
    QCOMPARE(printed.count(QLatin1Char('\f')), pages);

    // Every line starts a paragraph, so a verse's number, or a whole short line, starts a
    // line of the extracted text.
    const QStringList printedLines = printed.split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    // The full stop belongs to the captured number, so "I,1." cannot also match the start of
    // "I,10.". Lines without a number, such as "Chapter One", are searched for whole.
    const QRegularExpression verseNumber(QStringLiteral("^[IVX]+,\\d+\\."));
    for (const QString &line : book) {
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch verse = verseNumber.match(line);
        const QString start =
            QRegularExpression::escape(verse.hasMatch() ? verse.captured() : line);
        const QRegularExpression printedStart(QStringLiteral("^\\s*%1(\\s|$)").arg(start));
        // Zero matches mean that a line was lost or does not begin a paragraph, and two mean that
        // it was printed again, for instance on both sides of a page break.
        const qsizetype found = printedLines.filter(printedStart).size();
        QVERIFY2(
            found == 1,
            qPrintable(QStringLiteral("\"%1\" printed %2 times").arg(line.left(20)).arg(found)));
    }
    // The loop above looks only at how lines begin. This comparison covers the order and the
    // complete wording, and it also fails on anything extra in the page text, such as a running
    // header or a page number.
    QVERIFY(sameText(withoutSpaces(printed), withoutSpaces(book.join(QLatin1Char(' ')))));
}

void PrintingTest::emptyLinesKeepTheirHeight()
{
    const QStringList dense = {QStringLiteral("Vashendral"), QStringLiteral("Calvessa")};
    QStringList spaced = {QStringLiteral("Vashendral")};
    // Both files hold the same two words, so only the empty lines can push the second one onto
    // another page. At 16 points, 150 lines need about 2400 points or more, while an A4 page is
    // 842 points high. Were empty lines dropped or given no height, spaced.pdf would fit on one
    // page like dense.pdf.
    for (int line = 0; line < 150; ++line)
        spaced << QString();
    spaced << QStringLiteral("Calvessa");

    QPrinter printer;
    printToPdf(printer, m_dir.filePath(QStringLiteral("dense.pdf")), dense);
    printToPdf(printer, m_dir.filePath(QStringLiteral("spaced.pdf")), spaced);

    QCOMPARE(pageCountOf(m_dir.filePath(QStringLiteral("dense.pdf"))), 1);
    QVERIFY(pageCountOf(m_dir.filePath(QStringLiteral("spaced.pdf"))) > 1);
}

void PrintingTest::pagesUseTheChosenFontAndColours_data()
{
    QTest::addColumn<QPrinter::PrinterMode>("mode");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("embeddedName");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");

    // The two rows differ in resolution, face and both colours, so a value fixed in the printing
    // code instead of taken from the arguments fails at least one of them. embeddedName is the
    // face's name inside the PDF, which has no space.
    QTest::newRow("red sans on blue at screen resolution")
        << QPrinter::ScreenResolution << QStringLiteral("DejaVu Sans")
        << QStringLiteral("DejaVuSans") << QColor(Qt::red) << QColor(Qt::blue);
    QTest::newRow("yellow on black in another face at printer resolution")
        << QPrinter::HighResolution << QStringLiteral("Liberation Sans")
        << QStringLiteral("LiberationSans") << QColor(Qt::yellow) << QColor(Qt::black);
}

void PrintingTest::pagesUseTheChosenFontAndColours()
{
    QFETCH(QPrinter::PrinterMode, mode);
    QFETCH(QString, family);
    QFETCH(QString, embeddedName);
    QFETCH(QColor, text);
    QFETCH(QColor, background);

    const QString pdf = m_dir.filePath(QStringLiteral("colours.pdf"));
    QPrinter printer(mode);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A few lines, so that the first page's bottom right corner stays clear of text.
    const int pointSize = 16;
    // The first 8 lines are the 4 of the title block, the heading and three verses with target
    // lengths of 20, 213 and 406 characters.
    quorvel::printLines(printer, bookOfVerse().mid(0, 8), QFont(family, pointSize), text,
                        background, bookTitle);

    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    // A substring is enough, because a PDF writer may put a subset tag and a plus sign in front of
    // an embedded font's name.
    QVERIFY2(fonts.contains(embeddedName), qPrintable(fonts));

    // The title's box on the page, in points, is about as tall as the font's size.
    const QRegularExpression titleBox(
        QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">Vashendral<"));
    const QRegularExpressionMatch box = titleBox.match(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QVERIFY(box.hasMatch());
    const double height = box.captured(2).toDouble() - box.captured(1).toDouble();
    // For 16 points the accepted range is above 12.8 and below 24. A font scaled by the wrong
    // resolution falls far outside it, while the ordinary difference between a face's line box and
    // its nominal size stays inside.
    QVERIFY2(height > pointSize * 0.8 && height < pointSize * 1.5,
             qPrintable(QString::number(height)));

    const int dpi = 100;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf,
             m_dir.filePath(QStringLiteral("page"))});
    // pdftoppm adds the page number to the given prefix and pads it to the width of the highest
    // page number, so this name holds only while the document has fewer than ten pages.
    QImage page(m_dir.filePath(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());

    const QRectF printable = printer.pageLayout().paintRectPoints();
    // A point is 1/72 inch, so points times dpi / 72 gives pixels in the rendered image. A right
    // edge at 559 points becomes pixel 776, and 774 is the one looked at: two pixels inward avoids
    // a blended edge. The corner shows that the background fills the printable area and not just
    // the space behind the text.
    const QPoint corner(int(printable.right() * dpi / 72) - 2,
                        int(printable.bottom() * dpi / 72) - 2);
    QCOMPARE(page.pixelColor(corner).name(), background.name());

    int textPixels = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // Glyph edges are blended with the background, so a pixel counts when each channel is
            // within 49 of the text colour. For red on blue, (230,0,25) counts and the plain
            // background (0,0,255) does not. Requiring more than 100 such pixels rules out a few
            // stray ones.
            if (qAbs(pixel.red() - text.red()) < 50 && qAbs(pixel.green() - text.green()) < 50 &&
                qAbs(pixel.blue() - text.blue()) < 50)
                ++textPixels;
        }
    }
    QVERIFY2(textPixels > 100, qPrintable(QString::number(textPixels)));
}

void PrintingTest::printingTwiceInARowGivesTwoWholeJobs()
{
    const QStringList book = bookOfVerse();
    QPrinter printer;
    const QStringList files = {m_dir.filePath(QStringLiteral("first.pdf")),
                               m_dir.filePath(QStringLiteral("second.pdf"))};
    // Both jobs go through the same QPrinter. Anything left over from the first, such as a page
    // position or an unfinished document, would show as a different page count, title or text in
    // the second file.
    for (const QString &file : files)
        printToPdf(printer, file, book);

    QCOMPARE(pageCountOf(files[1]), pageCountOf(files[0]));
    for (const QString &file : files) {
        QCOMPARE(titleOf(file), bookTitle);
        QVERIFY(sameText(
            withoutSpaces(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})),
            withoutSpaces(book.join(QLatin1Char(' ')))));
    }
}

void PrintingTest::anUnwritableOutputFails()
{
    const QString path = m_dir.filePath(QStringLiteral("no such folder/book.pdf"));
    QPrinter printer;
    try {
        printToPdf(printer, path, bookOfVerse());
        // QFAIL records the failure and returns from the slot without throwing, so the catch block
        // below does not see it. An exception of another type is not caught here either.
        QFAIL("printing into a missing folder did not fail");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.startsWith(QStringLiteral("Printing failed: could not start")),
                 qPrintable(message));
        // The message has to carry the path the caller chose, so that the reader can tell which
        // file could not be written.
        QVERIFY2(message.contains(path), qPrintable(message));
    }
}

// A print to a file goes the way of any file this program writes: through a temporary file
// that becomes the chosen file only once the whole job is on the disk. A full disk, or a name
// that is not a regular file, leaves everything as it was.
void PrintingTest::aFailedPrintToAFileLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QByteArray>("oldContent"); // of a file already there; empty for none
    QTest::addColumn<QString>("reason");        // empty where the printer finds out on its own
    QTest::newRow("a full disk leaves no partial file") << QString() << QByteArray() << QString();
    QTest::newRow("a full disk keeps an older file byte for byte")
        << QString() << QByteArray("an older print") << QString();
    QTest::newRow("a pipe is refused without waiting for a reader")
        << QStringLiteral("pipe") << QByteArray() << QStringLiteral("Not a regular file");
    QTest::newRow("a link to a pipe is refused")
        << QStringLiteral("link to a pipe") << QByteArray() << QStringLiteral("Not a regular file");
}

void PrintingTest::aFailedPrintToAFileLeavesNothingBehind()
{
    QFETCH(QString, node);
    QFETCH(QByteArray, oldContent);
    QFETCH(QString, reason);
    // Each row gets its own folder, so its listing holds nothing from another row or test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    if (!node.isEmpty())
        QVERIFY(quorvel::testing_support::makeNode(node, path));
    if (!oldContent.isEmpty()) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(oldContent) == oldContent.size());
    }
    // The identity and the listing are taken after the node and the old file exist. Whatever the
    // preparation created therefore counts as already present, and only changes made by the print
    // can show up later.
    const auto before = quorvel::testing_support::identityOf(path);
    const QStringList entriesBefore =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QPrinter printer;
    try {
        // The limit is declared inside the try block, so it is destroyed while the exception
        // leaves that block, before the handler and the later checks run. Rows with a node go
        // without it, since there the node itself has to cause the refusal.
        std::optional<quorvel::testing_support::FileSizeLimit> fullDisk;
        if (node.isEmpty())
            fullDisk.emplace(16 * 1024);
        printToPdf(printer, path, bookOfVerse());
        QFAIL("the print did not fail");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromStdString(error.what());
        if (reason.isEmpty()) {
            // The verb after "could not" is left open, because running out of space may be noticed
            // at different steps of the job. The rows with a reason are refused at the start, so
            // their message is compared in full.
            QVERIFY2(message.startsWith(QStringLiteral("Printing failed: could not ")) &&
                         message.endsWith(QStringLiteral(" the print job on ") + path),
                     qPrintable(message));
        } else {
            QCOMPARE(message, QStringLiteral("Printing failed: could not start the print job on ") +
                                  path + QStringLiteral(": ") + reason);
        }
    }
    // Hidden entries are part of both listings, so a temporary file left behind under a name with
    // a leading dot is noticed too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             entriesBefore);
    QVERIFY(quorvel::testing_support::identityOf(path) == before);
    if (!oldContent.isEmpty()) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), oldContent);
    }
    // The caller's printer must still name the chosen file after a failure, or its next job would
    // go somewhere else.
    QCOMPARE(printer.outputFileName(), path);
}

// QTEST_MAIN creates the application object before any slot runs, and fonts and printers depend on
// it. The moc include has to stay below the class, because a class with Q_OBJECT defined in a
// source file needs its generated code compiled here.
QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that take the book out of the reader or change its look: find, copy, save,
// print, colours and font, and the Help menu.
#include "WindowFixture.h"

#include "FileNodes.h"

#include "BookText.h"
#include "FindDialog.h"
#include "FontDialog.h"
#include "QtDisplay.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include <optional>

using namespace quorvel;
using quorvel::testing_support::PrintDialogReader;
using quorvel::testing_support::ScriptedDialogs;

namespace {

// Drives the reader's window through its commands and checks what leaves it: selections,
// clipboard, saved files, print jobs, colours, fonts and opened addresses. Each test opens the
// form on the fixture's settings, puts answers for the dialogs into m_dialogs, triggers an action,
// then compares the display with the messages and calls m_dialogs recorded. The answers must be in
// place before the trigger, because a command asks for them while it runs. Saved and printed books
// go through outside readers such as unrtf and pdftotext, whose text is searched for the book's
// lines. A few tests use the real Qt dialogs instead, worked by timers or callbacks while the
// modal dialog blocks the test.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The returned text names the tool that did not start. It matches no expected content, so the
    // caller's check fails, and callers that print the text show the reason.
    if (!process.waitForStarted(10000))
        return QStringLiteral("<could not start %1: install it>").arg(program);
    // Neither the result of this wait nor the exit code is looked at: the caller gets whatever was
    // printed within 60 seconds and must judge it by its content. A program still running then is
    // killed when `process` is destroyed.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that can't be opened reads as empty, the same as an empty file. The printer test relies
// on this when it polls for a printout that doesn't exist yet.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a form of the text that doesn't depend on layout, so both sides of a comparison must pass
// through it. "Chapter\nTwo" and "Chapter Two" both become "ChapterTwo".
QString withoutBlanks(QString text)
{
    // PDF text comes back with typographic ligatures.
    static const std::pair<const char16_t *, const char *> ligatures[] = {{u"\uFB00", "ff"},
                                                                          {u"\uFB01", "fi"},
                                                                          {u"\uFB02", "fl"},
                                                                          {u"\uFB03", "ffi"},
                                                                          {u"\uFB04", "ffl"}};
    for (const auto &[ligature, letters] : ligatures)
        text.replace(QString::fromUtf16(ligature), QLatin1String(letters));
    // Lines wrap differently on paper, and a text extractor joins words wrapped after a hyphen:
    // compare the text without blanks and hyphens.
    return text.remove(QRegularExpression(QStringLiteral("[\\s-]+")));
}

// Every line of the whole-book view, in order, each once, somewhere in `text`.
bool holdsTheBookInOrder(const QString &text, QString *missing)
{
    // The whole text is flattened once and each line of the book once, so a line wrapped over
    // several lines of output still matches as one run.
    const QString flat = withoutBlanks(text);
    qsizetype from = 0;
    const BookText &book = BookText::compiledIn();
    for (int chapter = 0; chapter < BookText::chapterCount; ++chapter) {
        for (int verse = 0; verse < BookText::versesPerChapter; ++verse) {
            const QString line =
                withoutBlanks(QString::fromStdString(book.verseLine(chapter, verse)));
            const qsizetype at = flat.indexOf(line, from);
            // The line must occur after the end of the previous one and must not occur again
            // further on. The second search starts at at + 1, so a copy that overlaps the first
            // hit counts too. `missing` therefore names either an absent line or a repeated one,
            // cut to 40 characters and without its blanks.
            if (at < 0 || flat.indexOf(line, at + 1) >= 0) {
                *missing = line.left(40);
                return false;
            }
            // Moving past the whole match is what checks the order: a line printed before its
            // predecessor lies behind `from` and is not found.
            from = at + line.size();
        }
    }
    return true;
}

} // namespace

// Qt Test runs each private slot as a test, apart from init, cleanup and the _data slots, which
// supply rows to the test of the same name. The slots share no state of their own: m_dialogs and
// m_dir come from the fixture, which is set up anew around each test and each row.
class ReaderCommandsTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

    // Runs a command of a window with the real dialogs, has `look` see the modal dialog of kind
    // Dialog it opens once that shows, and closes the dialog.
    template <class Dialog, class Look> void lookAtRealDialog(Command command, Look look)
    {
        // Declared before the form, which uses it, so that it is destroyed after the form. A
        // failed QVERIFY in this helper leaves the helper and not the calling test, so callers
        // start their captured variables with values that make their own comparisons fail.
        QtDialogs dialogs;
        TForm1 form(settingsPath().toStdString(), dialogs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The trigger at the end doesn't return while the modal dialog is open, so the dialog has
        // to be handled from a timer that runs in its nested event loop. The timer must be started
        // before the trigger.
        QTimer watch;
        connect(&watch, &QTimer::timeout, &form, [&] {
            // Ticks before the dialog exists, or while another kind of dialog is active, do
            // nothing; the next tick, 20 ms later, looks again.
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // The dialog is read before it is rejected, since rejecting it hides it and lets the
            // blocked trigger return.
            look(*dialog);
            dialog->reject();
        });
        watch.start(20);
        // After five seconds whatever modal dialog is still open is rejected, so a dialog of an
        // unexpected kind ends in a failed comparison and not in a hang. `look` has not run in
        // that case.
        QTimer::singleShot(5000, &form, [] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        });
        form.action(command)->trigger();
    }

private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so a row never sees the window or files of the row before.
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    // ---- Find

    void findSelectsEachMatchThenAnnouncesTheEndThenWraps()
    {
        TForm1 &form = open();
        type(Qt::Key_F, Qt::ControlModifier);
        // Opening the find dialog brings up the whole book, 338 lines, where a fresh window holds
        // a single line; the search therefore covers all chapters.
        QCOMPARE(form.display().lines().size(), std::size_t{338});
        FindDialog *dialog = form.findDialog();
        QVERIFY(dialog->isVisible());
        dialog->setText(QStringLiteral("Chapter T"));
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("findNextButton"));
        // A click on a disabled button does nothing, so the test makes sure that setting the text
        // has enabled it before counting presses.
        QVERIFY(button && button->isEnabled());

        QStringList found;
        // Four presses cover the full cycle: Chapter Two, Chapter Three, then no further match,
        // which shows the notice and puts the selection start back to 0, then Chapter Two again.
        for (int press = 0; press < 4; ++press) {
            button->click();
            found << QString::number(form.display().selStart());
        }
        const std::string text = form.display().text();
        // The expected positions are looked up in the display's own text, so a change in the title
        // block or the verses needs no new numbers here.
        const QString two = QString::number(text.find("Chapter Two"));
        const QString three = QString::number(text.find("Chapter Three"));
        QCOMPARE(found, (QStringList{two, three, QStringLiteral("0"), two}));
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("End of document reached."));
        QCOMPARE(m_dialogs->messages[0].caption, QStringLiteral("Quorvel"));
        QVERIFY(m_dialogs->messages[0].parent == nullptr);
        // "Chapter T" has 9 characters: the selection covers what was searched for and not the
        // whole word "Two". The focus is back in the text as well, although the button was clicked
        // in the dialog.
        QCOMPARE(form.display().selLength(), 9);
        QCOMPARE(QApplication::focusWidget(), form.mainDisplay());
    }

    // Emits the dialog's findNext signal directly, so the options don't depend on its check boxes.
    // The second argument asks for whole words and the third for matching case.
    void findHonoursMatchCaseAndWholeWord()
    {
        TForm1 &form = open();
        form.action(Command::Find)->trigger();
        FindDialog *dialog = form.findDialog();
        emit dialog->findNext(QStringLiteral("chapter one"), false, true);
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1}); // only "Chapter One" is there
        // The same text with both options off is found, which shows that the case alone made the
        // first search fail. The message count is still 1 after it.
        emit dialog->findNext(QStringLiteral("chapter one"), false, false);
        QCOMPARE(form.display().selStart(),
                 static_cast<int>(form.display().text().find("Chapter One")));
        // Starts again from the top, so that the failure to find "Chapt" comes from the whole-word
        // option and not from searching only what follows the last match.
        form.display().setSelStart(0);
        emit dialog->findNext(QStringLiteral("Chapt"), true, false);
        QCOMPARE(m_dialogs->messages.size(), std::size_t{2}); // never a whole word
    }

    // A match is never left behind the find dialog: a dialog over it moves off it, one clear of
    // it stays where the reader put it.
    void findDialogKeepsClearOfTheMatch_data()
    {
        QTest::addColumn<bool>("dialogOverTheMatch");
        QTest::newRow("dialog over the match moves off it") << true;
        QTest::newRow("dialog clear of the match stays") << false;
    }

    void findDialogKeepsClearOfTheMatch()
    {
        QFETCH(bool, dialogOverTheMatch);
        // The settings must be written before open(), which reads them. They give the window a
        // known place and size, so the display has a top and a bottom to put the dialog at.
        writeSettings("[Quorvel]\nLeft=40\nTop=40\nWidth=480\nHeight=380\nStay on Top=0\n");
        TForm1 &form = open();
        form.action(Command::Find)->trigger();
        FindDialog *dialog = form.findDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The title block's second line, "Calvessa", is near the top of the display.
        const QWidget *viewport = form.mainDisplay()->viewport();
        const QPoint top = viewport->mapToGlobal(QPoint(0, 0));
        // The match is near the top of the viewport. The dialog goes either onto that corner or 20
        // pixels above the lower edge: in a viewport 300 pixels high, 280 pixels down from the
        // top.
        const QPoint placed = dialogOverTheMatch ? top : top + QPoint(0, viewport->height() - 20);
        dialog->move(placed);
        // A window manager may carry out a move later, so the test waits until the frame really is
        // at `placed`. Otherwise a late move could be taken for the dialog dodging the match.
        QTRY_COMPARE(dialog->frameGeometry().topLeft(), placed);

        dialog->setText(QStringLiteral("Calvessa"));
        dialog->findChild<QPushButton *>(QStringLiteral("findNextButton"))->click();
        QCOMPARE(form.display().selStart(),
                 static_cast<int>(form.display().text().find("Calvessa")));
        // The rectangle is in screen coordinates, like the dialog's frame. It must lie inside the
        // viewport, because a match scrolled out of view would make "the dialog doesn't cover it"
        // true for the wrong reason.
        const QRect match = form.shownSelection();
        QVERIFY(!match.isEmpty());
        QVERIFY(QRect(top, viewport->size()).contains(match));
        // The dialog's own move may also arrive late and is polled for; the dialog that should
        // stay is compared at once with where it was put.
        if (dialogOverTheMatch)
            QTRY_VERIFY2(!dialog->frameGeometry().intersects(match),
                         qPrintable(QStringLiteral("dialog at %1,%2 %3x%4")
                                        .arg(dialog->frameGeometry().x())
                                        .arg(dialog->frameGeometry().y())
                                        .arg(dialog->frameGeometry().width())
                                        .arg(dialog->frameGeometry().height())));
        else
            QCOMPARE(dialog->frameGeometry().topLeft(), placed);
        QVERIFY(dialog->isVisible());
    }

    // ---- Copy

    void copyPutsTheSelectionOnTheClipboard()
    {
        TForm1 &form = open();
        // A known text is placed first, so the test can tell that Copy without a selection leaves
        // the clipboard alone and doesn't empty it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        form.action(Command::Copy)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        // The order matters: All brings the whole book into the display, SelectAll selects what is
        // displayed, and Copy takes the selection.
        form.action(Command::All)->trigger();
        form.action(Command::SelectAll)->trigger();
        form.action(Command::Copy)->trigger();
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->hasText());
        QVERIFY(copied->hasHtml());
        const QStringList lines = copied->text().split(QLatin1Char('\n'));
        // Guards the at(337) below, which must not go past the end of the list. More lines than
        // 338 are accepted, so a trailing line break does no harm.
        QVERIFY(lines.size() >= 338);
        QCOMPARE(lines.first(), QStringLiteral("Vashendral"));
        // Index 337 is the last of the 338 lines counted from zero; it holds the verse with
        // chapter index 4 and verse index 64.
        QCOMPARE(lines.at(337), QString::fromStdString(BookText::compiledIn().verseLine(4, 64)));
    }

    // ---- Save

    void saveWritesRichTextThatARealReaderReads()
    {
        TForm1 &form = open();
        type(Qt::Key_Home);
        const QString path = m_dir->filePath(QStringLiteral("book.txt"));
        m_dialogs->saveAnswer = path;
        type(Qt::Key_S, Qt::ControlModifier);
        // Saving loads the whole book first, so the file doesn't depend on what the reader had on
        // screen.
        QCOMPARE(form.display().lines().size(), std::size_t{338});
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("File saved as ") + path);
        // The caption is the application's title, unlike the notice at the end of a search, which
        // is captioned "Quorvel".
        QCOMPARE(m_dialogs->messages[0].caption, TForm1::applicationTitle());
        QCOMPARE(TForm1::applicationTitle(), QStringLiteral("Readercommandstest"));

        // unrtf reads the file although its name ends in .txt: the content is rich text whatever
        // the extension.
        const QString text = run(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
        QString missing;
        QVERIFY2(holdsTheBookInOrder(text, &missing), qPrintable(missing));
        QVERIFY(text.contains(QStringLiteral("Vashendral")));
        const QString html = run(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
        // The same look that a new window has on screen: Arial at 16 points, red on black. The
        // HTML form is used because unrtf's plain text drops fonts and colours.
        QVERIFY(html.contains(QStringLiteral("face=\"Arial\"")));
        QVERIFY(html.contains(QStringLiteral("color=\"#ff0000\"")));
        QVERIFY(html.contains(QStringLiteral("background:#000000")));
        QVERIFY(html.contains(QStringLiteral("font-size:16pt")));
    }

    // A real RTF reader finds each of the font's effects in the saved book, and no other.
    void savedBookKeepsTheFontsEffects_data()
    {
        // Each row holds the HTML tag that unrtf writes for the effect. The test uses the same
        // string to choose the font's effect and to look for it in the output.
        QTest::addColumn<QString>("effect");
        QTest::newRow("bold") << QStringLiteral("b");
        QTest::newRow("italic") << QStringLiteral("i");
        QTest::newRow("underline") << QStringLiteral("u");
        QTest::newRow("strike-out") << QStringLiteral("s");
    }

    void savedBookKeepsTheFontsEffects()
    {
        QFETCH(QString, effect);
        TForm1 &form = open();
        QFont chosen(QStringLiteral("DejaVu Serif"), 18);
        // Each comparison is true for one row at most, so the font has exactly one effect and the
        // other three must be absent from the file.
        chosen.setBold(effect == QLatin1String("b"));
        chosen.setItalic(effect == QLatin1String("i"));
        chosen.setUnderline(effect == QLatin1String("u"));
        chosen.setStrikeOut(effect == QLatin1String("s"));
        m_dialogs->fontAnswer = FontChoice{chosen, QColor(0, 0, 0)};
        form.action(Command::Font)->trigger();
        const QString path = m_dir->filePath(QStringLiteral("book.rtf"));
        m_dialogs->saveAnswer = path;
        form.action(Command::Save)->trigger();
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("File saved as ") + path);

        const QString html = run(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
        QStringList found;
        for (const QString &tag :
             {QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u"), QStringLiteral("s")}) {
            // The closing bracket is part of the search, so "<body>" isn't taken for bold nor
            // "<span>" for strike-out. All tags found are collected, and comparing the whole list
            // also rejects an effect that wasn't chosen.
            if (html.contains(QLatin1Char('<') + tag + QLatin1Char('>')))
                found.append(tag);
        }
        QCOMPARE(found, QStringList{effect});
    }

    // The folder in the path doesn't exist, so the file can't be created. The message must contain
    // the path the reader chose, must not begin like the success message, and the window must stay
    // open.
    void aFailedSaveSaysWhyAndClaimsNothing()
    {
        TForm1 &form = open();
        m_dialogs->saveAnswer = m_dir->filePath(QStringLiteral("no such folder/book.txt"));
        form.action(Command::Save)->trigger();
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QVERIFY(!m_dialogs->messages[0].text.startsWith(QStringLiteral("File saved as")));
        QVERIFY(m_dialogs->messages[0].text.contains(QStringLiteral("no such folder")));
        QVERIFY(form.isVisible());
    }

    // Only a regular file is ever replaced, and a message names the file the reader chose.
    void saveGoesOnlyToARegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("reason"); // empty when the save succeeds
        QTest::newRow("a pipe is refused and stays a pipe")
            << QStringLiteral("book.txt") << QStringLiteral("pipe")
            << QStringLiteral("Not a regular file");
        QTest::newRow("a link to a pipe in another folder is refused")
            << QStringLiteral("book.txt") << QStringLiteral("link to a pipe")
            << QStringLiteral("Not a regular file");
        QTest::newRow("a folder is refused")
            << QStringLiteral("book.txt") << QStringLiteral("folder")
            << QStringLiteral("Is a directory");
        // 246 letters and ".txt" make 250 bytes, close to the 255 that common Linux file systems
        // allow for a name. A temporary name made by adding more than five bytes to it would no
        // longer fit.
        QTest::newRow("a name of 250 bytes is saved")
            << QString(246, QLatin1Char('n')) + QStringLiteral(".txt") << QString() << QString();
        QTest::newRow("a full disk names the chosen file, not a temporary one")
            << QString(246, QLatin1Char('n')) + QStringLiteral(".txt")
            << QStringLiteral("full disk") << QStringLiteral("File too large");
    }

    void saveGoesOnlyToARegularFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, node);
        QFETCH(QString, reason);
        TForm1 &form = open();
        const QString path = m_dir->filePath(name);
        // An empty `node` means that nothing exists at the path beforehand. The full disk is not a
        // file system node but a limit set around the save further down.
        if (!node.isEmpty() && node != QLatin1String("full disk"))
            QVERIFY(testing_support::makeNode(node, path));
        const auto before = testing_support::identityOf(path);
        // Listed after the node was made, so the node belongs to the expected state. Hidden
        // entries are included, so a leftover temporary file whose name begins with a dot is
        // noticed too.
        const QStringList entriesBefore =
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        m_dialogs->saveAnswer = path;
        {
            // The limit lasts until the end of this block, so it covers the save but not the
            // checks after it. The optional stays empty for the other rows, which save without a
            // limit.
            std::optional<testing_support::FileSizeLimit> fullDisk;
            if (node == QLatin1String("full disk"))
                fullDisk.emplace(1024);
            form.action(Command::Save)->trigger();
        }
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QStringList entries =
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (reason.isEmpty()) {
            QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("File saved as ") + path);
            QVERIFY(QFileInfo(path).isFile());
            // The saved file is the one new entry allowed. Once it is taken out, the folder must
            // be as it was, with no temporary file left after a success or a failure.
            entries.removeOne(name);
        } else {
            QCOMPARE(m_dialogs->messages[0].text, path + QStringLiteral(": ") + reason);
            // The path is still the same node as before, or still nothing in the full-disk row, so
            // a refused save neither replaced nor removed what was there.
            QVERIFY(testing_support::identityOf(path) == before);
        }
        QCOMPARE(entries, entriesBefore);
        QVERIFY(form.isVisible());
    }

    // No saveAnswer is set, which counts as a cancel. The display still has its single line, so
    // the book is loaded after a name has been chosen and not before the dialog.
    void cancelledSaveChangesNothing()
    {
        TForm1 &form = open();
        form.action(Command::Save)->trigger();
        QCOMPARE(m_dialogs->saveDialogs, 1);
        QCOMPARE(form.display().lines().size(), std::size_t{1});
        QVERIFY(m_dialogs->messages.empty());
    }

    void theRealSaveDialogAddsTheExtension()
    {
        QtDialogs dialogs;
        const QString wanted = m_dir->filePath(QStringLiteral("plain"));
        // Set up before saveFileName, which blocks until the dialog closes. The timer fires inside
        // the dialog's event loop, types a name without an extension and accepts.
        QTimer::singleShot(200, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name)
                name->setText(wanted);
            // QFileDialog's accept is a protected slot, so it is called by name through the
            // meta-object. Being queued, it runs after this handler has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        const auto chosen = dialogs.saveFileName(nullptr);
        QVERIFY(chosen.has_value());
        // The name typed was "plain" and the one returned is "plain.txt".
        QCOMPARE(*chosen, wanted + QStringLiteral(".txt"));
    }

    // ---- Print

    void printMakesOneJobOfTheWholeBook()
    {
        TForm1 &form = open();
        const QString pdf = m_dir->filePath(QStringLiteral("book.pdf"));
        m_dialogs->printToFile = pdf;
        form.action(Command::Print)->trigger();
        QCOMPARE(form.display().lines().size(), std::size_t{338});
        // The message text may be evaluated even when the check passes, so messages[0] is read
        // only if the list has an entry.
        QVERIFY2(m_dialogs->messages.empty(),
                 m_dialogs->messages.empty() ? "" : qPrintable(m_dialogs->messages[0].text));
        QVERIFY(
            run(QStringLiteral("pdfinfo"), {pdf})
                .contains(QRegularExpression(QStringLiteral("Title:\\s+Quorvel Vashendral\\."))));
        QString missing;
        // The "-" makes pdftotext write to its standard output, which is what run() collects.
        QVERIFY2(holdsTheBookInOrder(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}),
                                     &missing),
                 qPrintable(missing));

        // A second print works as well.
        QFile::remove(pdf);
        // The first PDF has just been removed, so its existence afterwards shows that the second
        // command wrote a new one.
        form.action(Command::Print)->trigger();
        QVERIFY(QFile::exists(pdf));
    }

    // The print dialog's own entry for a PDF file, the way many readers print to a file, picked
    // in the real dialog: with the print server of the test script's print stage beside it, the
    // entry is the last of several; elsewhere it is the only one.
    void thePrintDialogsFileEntryPrintsToTheFile()
    {
        TForm1 &form = open();
        const QString pdf = m_dir->filePath(QStringLiteral("from the dialog.pdf"));
        QtDialogs realDialogs;
        QStringList listed;
        bool picked = false;
        // The callback is handed the dialog and its printer list while the print command is
        // blocked in the dialog. It must end the dialog on each path, by accept or reject, so that
        // the command can go on.
        const PrintDialogReader reader([&](QDialog &dialog, QComboBox &list) {
            // All entries are noted before one is looked for, so a failure message can list what
            // the dialog offered.
            for (int index = 0; index < list.count(); ++index)
                listed.append(list.itemText(index));
            auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
            const int entry = list.findText(QStringLiteral("Print to File (PDF)"));
            // Without the entry or the file name field the dialog is rejected and `picked` stays
            // false, which is the first thing checked after the command.
            if (!file || entry < 0) {
                dialog.reject();
                return;
            }
            list.setCurrentIndex(entry);
            file->setText(pdf);
            picked = true;
            dialog.accept();
        });
        // A dialog without the list is closed, and the test fails.
        QTimer::singleShot(10000, &form, [] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        });
        // Only the printer question goes to the real dialog; messages still go to the scripted
        // ones, where they can be checked. realDialogs is held by reference and lives until the
        // end of the test, beyond the trigger that uses it.
        m_dialogs->answerPrinter = [&](QWidget *parent, QPrinter &printer) {
            return realDialogs.setUpPrinter(parent, printer);
        };
        form.action(Command::Print)->trigger();

        QVERIFY2(picked, qPrintable(QStringLiteral("no file entry in the print dialog's list: ") +
                                    listed.join(QStringLiteral(", "))));
        QVERIFY2(m_dialogs->messages.empty(),
                 m_dialogs->messages.empty() ? "" : qPrintable(m_dialogs->messages[0].text));
        QVERIFY(QFileInfo(pdf).isFile());
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Vashendral")), qPrintable(text.left(200)));
    }

    // Runs only where QUORVEL_TEST_PRINTOUT names the server's output file. Elsewhere it is
    // skipped, or fails if QUORVEL_REQUIRE_DESKTOP is "1".
    void theDefaultPrinterPrintsTheWholeBook()
    {
        // scripts/with-cups.sh names the file its print server's default printer writes to.
        const QString printout = qEnvironmentVariable("QUORVEL_TEST_PRINTOUT");
        if (printout.isEmpty()) {
            // The test script's print stage says it provides the server; there, a skip would
            // hide a stage that lost it.
            if (qEnvironmentVariable("QUORVEL_REQUIRE_DESKTOP") == QLatin1String("1"))
                QFAIL("No test print server (QUORVEL_TEST_PRINTOUT), where one was promised.");
            QSKIP("Prints only on the test print server: run under scripts/with-cups.sh.");
        }
        // An output file left by an earlier job would satisfy the polling below at once, so it is
        // removed before printing.
        QFile::remove(printout);
        TForm1 &form = open();
        m_dialogs->printOnPrinter = QString();
        form.action(Command::Print)->trigger();
        QVERIFY2(m_dialogs->messages.empty(),
                 m_dialogs->messages.empty() ? "" : qPrintable(m_dialogs->messages[0].text));
        QCOMPARE(form.printer()->printerName(), QPrinterInfo::defaultPrinterName());

        // The server turns the job into PostScript for its queue in its own time. The prolog
        // itself holds "%%EOF" (a filter reading up to it), so only the file's last line, before
        // the end-of-job byte some queues add, shows that the whole job is there.
        const auto whole = [](const QByteArray &job) {
            const qsizetype eof = job.lastIndexOf("\n%%EOF");
            if (eof < 0)
                return false;
            // The marker with its line break is 6 bytes, so this is what follows it. A job ending
            // "\n%%EOF\n\x04" leaves "\x04" after trimming and is whole; one where more PostScript
            // follows the last marker is not.
            const QByteArray rest = job.mid(eof + 6).trimmed();
            return rest.isEmpty() || rest == "\x04";
        };
        QByteArray job;
        // Each poll reads the file again into `job`, so when the wait ends `job` holds the
        // complete printout that the next checks read. While the file is missing it reads as
        // empty, which is not whole, and the wait goes on.
        QTRY_VERIFY_WITH_TIMEOUT(whole(job = readFile(printout)), 60000);
        QVERIFY(job.contains("%%Title: (Quorvel Vashendral.)"));
        // The colon and blank keep the "%%Pages:" comment out of the count, so only the comments
        // that start a page are counted.
        QVERIFY2(job.count("%%Page: ") > 1, "the whole book takes many pages");
    }

    // The second command has no answer and is cancelled, but the dialog is still offered a
    // printer. The recorded targets are first none, then the PDF chosen before, so the printer's
    // set-up outlives a single command.
    void theChosenPrinterStaysForTheRun()
    {
        TForm1 &form = open();
        const QString pdf = m_dir->filePath(QStringLiteral("chosen.pdf"));
        m_dialogs->printToFile = pdf;
        form.action(Command::Print)->trigger();
        m_dialogs->printToFile.clear();
        form.action(Command::Print)->trigger();
        QCOMPARE(m_dialogs->printerTargetsOffered, QStringList({QString(), pdf}));
    }

    // As with saving, the book is loaded after the dialog is accepted: a cancelled print asks once
    // and leaves the single line on display.
    void cancelledPrintShowsNothingNew()
    {
        TForm1 &form = open();
        form.action(Command::Print)->trigger();
        QCOMPARE(m_dialogs->printDialogs, 1);
        QCOMPARE(form.display().lines().size(), std::size_t{1});
    }

    // ---- Colours and font

    void textColourStopsFlashBeforeItsDialog()
    {
        TForm1 &form = open();
        startFlash();
        // Starts as true so that the test fails if the colour dialog is never asked for. The hook
        // records the state at the moment of the question, which a check after the command could
        // not tell.
        bool flashingWhileAsked = true;
        m_dialogs->onChooseColor = [&] { flashingWhileAsked = form.reader().flashing(); };
        m_dialogs->colorAnswer = QColor(10, 200, 30);
        form.action(Command::TextColor)->trigger();
        QVERIFY(!flashingWhileAsked);
        QVERIFY(!form.reader().flashing());
        // The dialog is offered the present text colour, red in a new window, as its starting
        // point.
        QCOMPARE(m_dialogs->colorPresets.at(0), QColor(255, 0, 0));
        QCOMPARE(form.display().textQColor(), QColor(10, 200, 30));
        QCOMPARE(form.gatherSettings().fontColor, rgbColor(10, 200, 30));
    }

    // The first command has no answer and counts as a cancel; the display and the panel around it
    // both stay black. The second chooses a colour, and both must take it, or a border in the old
    // colour would show around the text.
    void cancelledBackgroundKeepsThePanelMatching()
    {
        TForm1 &form = open();
        form.action(Command::BackgroundColor)->trigger();
        QCOMPARE(form.display().backgroundQColor(), QColor(0, 0, 0));
        QCOMPARE(form.backgroundPanel()->palette().color(QPalette::Window), QColor(0, 0, 0));
        m_dialogs->colorAnswer = QColor(250, 240, 200);
        form.action(Command::BackgroundColor)->trigger();
        QCOMPARE(form.backgroundPanel()->palette().color(QPalette::Window), QColor(250, 240, 200));
        QCOMPARE(form.mainDisplay()->palette().color(QPalette::Base), QColor(250, 240, 200));
    }

    void defaultColoursAreSystemColoursAndDropBoldItalic()
    {
        TForm1 &form = open();
        QFont chosen(QStringLiteral("DejaVu Serif"), 20);
        chosen.setBold(true);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        // The font brings a colour of its own, blue, so the later checks show that the default
        // colours replace a chosen colour and not just the initial one.
        m_dialogs->fontAnswer = FontChoice{chosen, QColor(0, 0, 255)};
        form.action(Command::Font)->trigger();
        form.action(Command::DefaultColors)->trigger();

        const DisplayFont font = form.display().font();
        // Bold and italic go, while underline, face and size stay as chosen: the command resets
        // part of the style, not the font.
        QVERIFY(!font.style.bold);
        QVERIFY(!font.style.italic);
        QVERIFY(font.style.underline);
        QCOMPARE(font.name, std::string("DejaVu Serif"));
        QCOMPARE(font.size, 20);
        const Settings saved = form.gatherSettings();
        // The settings hold these two fixed numbers and not the palette's present colours, while
        // the display shows the palette's Text and Base. That is why a saved default can follow a
        // desktop whose colours change later.
        QCOMPARE(saved.fontColor, -2147483640);
        QCOMPARE(saved.color, -2147483643);
        const QPalette system = QApplication::palette();
        QCOMPARE(form.display().textQColor(), system.color(QPalette::Text));
        QCOMPARE(form.backgroundPanel()->palette().color(QPalette::Window),
                 system.color(QPalette::Base));
    }

    void systemColoursFollowTheDesktop()
    {
        TForm1 &form = open();
        form.action(Command::DefaultColors)->trigger();
        // The palette belongs to the whole application and is shared with the tests that run after
        // this one, so it is kept here and put back at the end.
        const QPalette original = QApplication::palette();
        QPalette dark = original;
        dark.setColor(QPalette::Base, QColor(25, 25, 35));
        dark.setColor(QPalette::Text, QColor(235, 230, 215));
        QApplication::setPalette(dark);
        // The new palette may reach the widgets through events, so the first check polls. The
        // panel must change together with the display.
        QTRY_COMPARE(form.mainDisplay()->palette().color(QPalette::Base), QColor(25, 25, 35));
        QCOMPARE(form.mainDisplay()->palette().color(QPalette::Text), QColor(235, 230, 215));
        QCOMPARE(form.backgroundPanel()->palette().color(QPalette::Window), QColor(25, 25, 35));
        QApplication::setPalette(original);
    }

    void fontDialogAppliesEveryAttributeAndItsColour()
    {
        TForm1 &form = open();
        QFont chosen(QStringLiteral("Liberation Serif"), 22);
        chosen.setStrikeOut(true);
        m_dialogs->fontAnswer = FontChoice{chosen, QColor(0, 128, 0)};
        form.action(Command::Font)->trigger();
        // The presets show what the dialog was opened with, red and 16 points, before the answer
        // was applied.
        QCOMPARE(m_dialogs->fontPresets.at(0).color, QColor(255, 0, 0));
        QCOMPARE(m_dialogs->fontPresets.at(0).font.pointSize(), 16);
        QCOMPARE(form.mainDisplay()->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(form.mainDisplay()->font().pointSize(), 22);
        QVERIFY(form.mainDisplay()->font().strikeOut());
        // The colour dialog gets no answer here; the command is triggered to see that the green
        // chosen with the font is now its starting colour.
        form.action(Command::TextColor)->trigger();
        QCOMPARE(m_dialogs->colorPresets.at(0), QColor(0, 128, 0));
        closeForm();
        // A second window starts from the settings the first one left on closing, so these checks
        // cover the whole way through the settings file.
        TForm1 &again = open();
        QCOMPARE(again.mainDisplay()->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(again.display().textQColor(), QColor(0, 128, 0));
    }

    void colourDialogsAreTitledByWhatTheyChange_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("Text...") << Command::TextColor << QStringLiteral("Text colour");
        QTest::newRow("Background...")
            << Command::BackgroundColor << QStringLiteral("Background colour");
    }

    void colourDialogsAreTitledByWhatTheyChange()
    {
        QFETCH(Command, command);
        QFETCH(QString, title);
        // Stays empty if no colour dialog appears, so the comparison below then fails.
        QString shownTitle;
        lookAtRealDialog<QColorDialog>(
            command, [&](const QColorDialog &dialog) { shownTitle = dialog.windowTitle(); });
        QCOMPARE(shownTitle, title);
    }

    // A window manager's title bar holds the window's icon and its buttons beside the caption:
    // the two input boxes are wide enough for their whole caption there, in the title font made
    // bold, beside five squares of one and a half lines of it (as KDE's Breeze draws them).
    void inputBoxesAreWideEnoughForTheirCaption_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("titlePoints");
        QTest::newRow("Flash") << Command::Flash << QStringLiteral("Flash interval")
                               << QStringLiteral("Speed") << 10;
        QTest::newRow("Select") << Command::Selected << QStringLiteral("Select Verse")
                                << QStringLiteral("Verse") << 10;
        QTest::newRow("Flash, with a large title font")
            << Command::Flash << QStringLiteral("Flash interval") << QStringLiteral("Speed") << 20;
    }

    void inputBoxesAreWideEnoughForTheirCaption()
    {
        QFETCH(Command, command);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        QFETCH(int, titlePoints);
        const QFont applicationFont = QApplication::font();
        QFont titleFont = applicationFont;
        // The size is set on the title font alone. The third row uses 20 points to show that the
        // width follows the title font and not the font inside the box.
        titleFont.setPointSize(titlePoints);
        // The font set for this class name is the one that stands for title bars. It must be in
        // place before the dialog is built, since the box works out its width from it.
        QApplication::setFont(titleFont, "QMdiSubWindowTitleBar");
        QString shownCaption;
        QString shownPrompt;
        int width = 0;
        lookAtRealDialog<QInputDialog>(command, [&](const QInputDialog &dialog) {
            shownCaption = dialog.windowTitle();
            shownPrompt = dialog.labelText();
            width = dialog.width();
        });
        // Restored before the first comparison, so a failed check in one row can't leave its title
        // font to the next.
        QApplication::setFont(applicationFont, "QMdiSubWindowTitleBar");
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownPrompt, prompt);
        // Made bold after the dialog has closed: the box was given the plain font and has to allow
        // for bold itself.
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        const int least = title.horizontalAdvance(caption) + 5 * title.height() * 3 / 2;
        QVERIFY2(width >= least, qPrintable(QStringLiteral("%1 px wide, %2 px needed for \"%3\"")
                                                .arg(width)
                                                .arg(least)
                                                .arg(caption)));
    }

    void fontDialogKeepsASubstitutedFaceWhenOnlyTheSizeChanges()
    {
        // "Arial" is not installed under its own name here; another face serves it.
        writeSettings("[Quorvel]\nFont Name=Arial\nFont Size=16\nColor=4194304\n");
        TForm1 &form = open();
        // Builds the application's own font dialog without showing it, changes one field and
        // returns its choice, so the substitution of the face passes through the real code.
        m_dialogs->answerFont = [](QWidget *parent, const FontChoice &initial,
                                   const QColor &background) -> std::optional<FontChoice> {
            FontDialog dialog(initial, background, parent);
            auto *size = dialog.findChild<QLineEdit *>(QStringLiteral("sizeEdit"));
            // The old size is selected first, so the typed "20" replaces it and isn't added to it.
            size->selectAll();
            QTest::keyClicks(size, QStringLiteral("20"));
            return dialog.choice();
        };
        form.action(Command::Font)->trigger();
        // The background passed to the dialog comes from the Color setting: 4194304 is 64 * 65536,
        // which puts 64 in the third byte, the blue one.
        QCOMPARE(m_dialogs->fontBackgrounds.at(0), QColor(0, 0, 64));
        // The requested name is kept, not that of the face that serves it. Otherwise changing the
        // size alone would write another font name into the settings.
        QCOMPARE(form.display().font().name, std::string("Arial"));
        QCOMPARE(form.display().font().size, 20);
        QCOMPARE(form.mainDisplay()->font().family(), QStringLiteral("Arial"));
        closeForm();
        const QByteArray saved = readSettings();
        // The line break is part of the search, so a longer name or number that merely begins the
        // same way doesn't match.
        QVERIFY2(saved.contains("Font Name=Arial\n"), saved.constData());
        QVERIFY2(saved.contains("Font Size=20\n"), saved.constData());
    }

    // ---- Help

    void readMeIsLookedUpInTheCurrentDirectory()
    {
        TForm1 &form = open();
        // The current directory belongs to the whole process, so it is noted here and put back
        // after the last command that depends on it.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        form.action(Command::ReadMe)->trigger();
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("readme.txt not found!"));
        QCOMPARE(m_dialogs->messages[0].caption, QStringLiteral("Help"));

        // An empty file is enough, because the command only needs to find it. The first command
        // opened nothing, so the single entry in `opened` comes from the second.
        QFile readme(m_dir->filePath(QStringLiteral("readme.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        form.action(Command::ReadMe)->trigger();
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(m_dialogs->opened.size(), std::size_t{1});
        QCOMPARE(m_dialogs->opened[0], QUrl::fromLocalFile(readme.fileName()));
    }

    // Without a program on the desktop to open a file or an address, the reader says so, naming
    // it, instead of doing nothing at all.
    void aRefusedOpeningIsShown_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<bool>("noticeShown");
        // The notice is expected exactly when the desktop doesn't open the target, so the third
        // column is worked out from the second.
        const auto row = [](const char *name, Command command, bool opens) {
            QTest::newRow(name) << static_cast<int>(command) << opens << !opens;
        };
        row("read me, opened", Command::ReadMe, true);
        row("read me, nothing to open it", Command::ReadMe, false);
        row("Kestrane, opened", Command::Kestrane, true);
        row("Kestrane, no browser", Command::Kestrane, false);
        row("Brisolet, no browser", Command::Brisolet, false);
        row("Umbrawen, no browser", Command::Umbrawen, false);
    }

    void aRefusedOpeningIsShown()
    {
        QFETCH(int, command);
        QFETCH(bool, desktopOpens);
        QFETCH(bool, noticeShown);
        TForm1 &form = open();
        // Written for all rows, though only the read-me rows need it: without the file they would
        // end in the "not found" message and open nothing.
        QFile readme(m_dir->filePath(QStringLiteral("readme.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_dialogs->desktopOpens = desktopOpens;
        form.action(static_cast<Command>(command))->trigger();
        QVERIFY(QDir::setCurrent(previous));

        // A refused attempt is recorded as well, so the count is 1 in either case and the address
        // can be compared with the notice.
        QCOMPARE(m_dialogs->opened.size(), std::size_t{1});
        if (!noticeShown) {
            QCOMPARE(m_dialogs->messages.size(), std::size_t{0});
            return;
        }
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        const auto &notice = m_dialogs->messages[0];
        QCOMPARE(notice.parent, &form);
        QCOMPARE(notice.caption, QStringLiteral("Help"));
        const QUrl &url = m_dialogs->opened[0];
        // A local file is named by its plain path, as in /tmp/x/readme.txt without the file
        // scheme, and a web address in full.
        const QString named = url.isLocalFile() ? url.toLocalFile() : url.toString();
        QCOMPARE(notice.text, QStringLiteral("Unable to open ") + named +
                                  QStringLiteral(": this desktop has no program to open it."));
    }

    // Each entry of Help > Online resources, picked from the menu by its caption, opens its own
    // site and nothing else.
    void onlineEntriesOpenTheirAddresses_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("Kestrane opens the maker's home page")
            << QStringLiteral("Kestrane") << QUrl(QStringLiteral("https://kestrane.example.org/"));
        QTest::newRow("Brisolet opens the local group's site")
            << QStringLiteral("Brisolet") << QUrl(QStringLiteral("https://brisolet.example.net/"));
        QTest::newRow("Umbrawen opens the directory of related sites")
            << QStringLiteral("Umbrawen") << QUrl(QStringLiteral("https://umbrawen.example.com/"));
    }

    void onlineEntriesOpenTheirAddresses()
    {
        QFETCH(QString, entry);
        QFETCH(QUrl, address);
        open();
        const QMenu *online = menuAt(QStringLiteral("&Help/&Online resouces..."));
        QVERIFY(online);
        QAction *picked = nullptr;
        // Looks for the entry by its visible caption and not by its Command, so the test also
        // covers the link between the menu and the action.
        for (QAction *action : online->actions()) {
            if (action->text() == entry)
                picked = action;
        }
        QVERIFY2(picked, qPrintable(entry));
        picked->trigger();
        // Compares the whole list, so a second address opened by the same entry fails the test
        // too.
        QCOMPARE(m_dialogs->opened, std::vector<QUrl>{address});
        QVERIFY(m_dialogs->messages.empty());
    }
};

// Provides main with an application object and runs the slots. The class has Q_OBJECT inside a
// .cpp file, so the moc output must be included after it for the build to link.
QTEST_MAIN(ReaderCommandsTest)
#include "ReaderCommandsTest.moc"

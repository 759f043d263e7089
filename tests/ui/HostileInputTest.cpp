// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window against a hostile world: writes the system refuses, settings files written to break
// it, flash speeds at the ends of the integer range and printing with no printer to print on.
// Whatever happens, the reader says what went wrong, loses no byte of the user's files and goes
// on.
#include "WindowFixture.h"

#include "../common/FileSizeLimit.h"

#include "IniFile.h"
#include "Settings.h"
#include "Unit1.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;

namespace {

enum class Target
{
    Settings, // written when the window closes
    Book      // File > Save
};

enum class Obstacle
{
    ReadOnlyFolder,
    TargetIsADirectory,
    WriteProtectedFile,
    FullDisk
};

// Every file under a folder with its bytes, to show that nothing changed.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink()) {
            for (const auto &[name, bytes] : snapshot(entry.filePath()))
                files[entry.fileName() + QLatin1Char('/') + name] = bytes;
            files[entry.fileName() + QLatin1Char('/')] = {};
            continue;
        }
        QFile file(entry.filePath());
        files[entry.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
    }
    return files;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using testing_support::FileSizeLimit;
using testing_support::PrintDialogReader;

// The jobs the print server has had, done or not.
int printJobCount()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    if (!lpstat.waitForFinished(15000) || lpstat.exitCode() != 0)
        return -1;
    return int(lpstat.readAllStandardOutput().count('\n'));
}

// Changes the print server's queues; whether the server agreed.
bool lpadmin(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("lpadmin"), arguments);
    return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The lines of a text, without their line ends.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A line a save may rewrite: one of the reader's own keys, in whatever section.
bool isOurKeyLine(QByteArray line)
{
    line = line.trimmed().toLower();
    for (const char *key :
         {"color", "font color", "font name", "font size", "bold", "tool bar", "status bar",
          "italic", "height", "width", "top", "left", "stay on top"}) {
        const QByteArray name(key);
        if (line.startsWith(name) && line.mid(name.size()).trimmed().startsWith('='))
            return true;
    }
    return false;
}

QByteArray binaryJunk(int size)
{
    QByteArray junk(size, '\0');
    QRandomGenerator random(11);
    for (char &c : junk)
        c = static_cast<char>(random.bounded(256));
    return junk;
}

QByteArray manySections(int count)
{
    QByteArray text;
    text.reserve(count * 9);
    for (int i = 0; i < count; ++i)
        text += "[S" + QByteArray::number(i) + "]\n";
    return text;
}

} // namespace

class HostileInputTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

    // Under the superuser permission bits stop nothing, so a refused write needs a read-only
    // mount; the test makes its mounts in a mount namespace of its own, seen by no other process.
    bool m_privateMounts = false;
    QString m_whyNoMounts;
    QStringList m_mounts;

    bool mountsNeeded() const { return ::geteuid() == 0; }

    void unmountAll()
    {
        while (!m_mounts.isEmpty())
            ::umount2(QFile::encodeName(m_mounts.takeLast()).constData(), MNT_DETACH);
    }

    bool mountTmpfs(const QString &where, const QByteArray &options)
    {
        if (::mount("quorvel-test", QFile::encodeName(where).constData(), "tmpfs", 0,
                    options.constData()) != 0)
            return false;
        m_mounts << where;
        return true;
    }

    bool remountReadOnly(const QString &where, bool bind)
    {
        const QByteArray path = QFile::encodeName(where);
        if (bind) {
            if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            m_mounts << where;
        }
        return ::mount(nullptr, path.constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY | (bind ? MS_BIND : 0), nullptr) == 0;
    }

    // Fills the file system holding the folder, so that the next write finds no room.
    static void fillUp(const QString &folder)
    {
        QFile filler(folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        // What is left is less than a block; take it byte by byte.
        const int fd =
            ::open(QFile::encodeName(filler.fileName()).constData(), O_WRONLY | O_APPEND);
        while (fd >= 0 && ::write(fd, "f", 1) == 1) {
        }
        if (fd >= 0)
            ::close(fd);
    }

private slots:
    void initTestCase()
    {
        if (!mountsNeeded())
            return;
        if (::unshare(CLONE_NEWNS) != 0) {
            m_whyNoMounts = QStringLiteral("no mount namespace for the superuser's read-only "
                                           "mounts: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_whyNoMounts = QStringLiteral("mounts cannot be made private: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_privateMounts = true;
    }

    void init() { setUpFixture(); }
    void cleanup()
    {
        m_form.reset();
        unmountAll();
        tearDownFixture();
    }

    // ---- Refused and failing writes

    void refusedWritesSayWhyAndKeepEveryByte_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<Obstacle>("obstacle");
        QTest::newRow("settings in a read-only folder")
            << Target::Settings << Obstacle::ReadOnlyFolder;
        QTest::newRow("settings file that is a directory")
            << Target::Settings << Obstacle::TargetIsADirectory;
        QTest::newRow("write-protected settings file")
            << Target::Settings << Obstacle::WriteProtectedFile;
        QTest::newRow("settings on a full disk") << Target::Settings << Obstacle::FullDisk;
        QTest::newRow("book saved into a read-only folder")
            << Target::Book << Obstacle::ReadOnlyFolder;
        QTest::newRow("book saved over a write-protected file")
            << Target::Book << Obstacle::WriteProtectedFile;
        QTest::newRow("book saved on a full disk") << Target::Book << Obstacle::FullDisk;
    }

    void refusedWritesSayWhyAndKeepEveryByte()
    {
        QFETCH(Target, target);
        QFETCH(Obstacle, obstacle);
        const bool needsMount = mountsNeeded() && obstacle != Obstacle::TargetIsADirectory;
        if (needsMount && !m_privateMounts)
            QSKIP(qPrintable(m_whyNoMounts));

        const QString folder = m_dir->filePath(QStringLiteral("place"));
        QVERIFY(QDir().mkpath(folder));
        if (needsMount) {
            // A small file system of its own: a read-only mount, or a disk that can fill up.
            QVERIFY(mountTmpfs(folder, "size=64k,mode=0755"));
        }
        const QString settingsFile = folder + QStringLiteral("/Quorvel.ini");
        const QString bookFile = folder + QStringLiteral("/book.txt");
        const QString targetFile = target == Target::Settings ? settingsFile : bookFile;
        QVERIFY(writeFile(folder + QStringLiteral("/neighbour.txt"), "a file of the user's\n"));
        if (obstacle == Obstacle::TargetIsADirectory) {
            QVERIFY(QDir().mkpath(settingsFile));
            QVERIFY(writeFile(settingsFile + QStringLiteral("/inside"), "kept\n"));
        } else {
            QVERIFY(writeFile(settingsFile,
                              "; the user's own settings\r\n[Quorvel]\r\nFont Size=20\r\n"
                              "[Other]\r\nkept=1\r\n"));
        }
        if (target == Target::Book)
            QVERIFY(writeFile(bookFile, "{\\rtf1 the book saved last week}\n"));

        // Saving the book shows the whole book first: start the window before the disk fills.
        m_form = std::make_unique<TForm1>(settingsFile.toStdString(), *m_dialogs);
        m_form->show();

        std::optional<FileSizeLimit> fullDisk;
        switch (obstacle) {
        case Obstacle::ReadOnlyFolder:
            if (needsMount)
                QVERIFY(remountReadOnly(folder, false));
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Obstacle::WriteProtectedFile:
            if (needsMount)
                QVERIFY(remountReadOnly(targetFile, true));
            else
                QVERIFY(QFile::setPermissions(targetFile, QFile::ReadOwner));
            break;
        case Obstacle::FullDisk:
            if (needsMount)
                fillUp(folder);
            else
                fullDisk.emplace(16); // no mount for an ordinary user: a file size limit instead
            break;
        case Obstacle::TargetIsADirectory:
            break;
        }
        const auto before = snapshot(folder);

        if (target == Target::Settings) {
            m_form->close();
        } else {
            m_dialogs->saveAnswer = bookFile;
            m_form->action(Command::Save)->trigger();
        }
        fullDisk.reset();

        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        const QString message = m_dialogs->messages[0].text;
        if (target == Target::Settings) {
            QCOMPARE(message, QStringLiteral("Unable to write to ") + settingsFile);
        } else {
            // The system's reason, naming the file the user chose and no other.
            QVERIFY2(message.startsWith(bookFile + QStringLiteral(": ")), qPrintable(message));
            QVERIFY2(message.size() > bookFile.size() + 2, qPrintable(message));
        }
        for (const auto &shown : m_dialogs->messages)
            QVERIFY(!shown.text.startsWith(QStringLiteral("File saved as")));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (obstacle == Obstacle::WriteProtectedFile && !needsMount)
            QFile::setPermissions(targetFile, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(snapshot(folder), before);

        // The reader goes on.
        if (target == Target::Book) {
            m_form->action(Command::Next)->trigger();
            QCOMPARE(m_form->display().lines().size(), std::size_t{1});
        }
    }

    // ---- Hostile settings files

    void hostileSettingsStillShowAVerse_data()
    {
        QTest::addColumn<QByteArray>("hostile");
        // The font size the file sets before anything hostile, or 0 where it sets none.
        QTest::addColumn<int>("points");
        QTest::newRow("binary junk") << binaryJunk(64 * 1024) << 0;
        QTest::newRow("nul bytes") << QByteArray("[Quorvel]\0\nFont Size=\0\n\0\0\nBold=1\0\n"
                                                 "[Quor\0vel]\nItalic=1\n",
                                                 44)
                                   << 0;
        QTest::newRow("a ten-megabyte line")
            << QByteArray("[Quorvel]\nFont Size=20\n; ") + QByteArray(10 << 20, 'y') + "\n"
            << 20;
        QTest::newRow("a hundred thousand sections") << manySections(100000) << 0;
        QTest::newRow("overflowing numbers")
            << QByteArray("[Quorvel]\nFont Size=2147483648\nHeight=-2147483649\n"
                          "Width=0xFFFFFFFFF\nTop=99999999999999999999\nLeft=$100000000\n"
                          "Color=-99999999999\n")
            << 0;
        QTest::newRow("zero sizes")
            << QByteArray("[Quorvel]\nHeight=0\nWidth=0\nFont Size=0\n") << 0;
        QTest::newRow("negative sizes")
            << QByteArray("[Quorvel]\nHeight=-300\nWidth=-2147483648\nFont Size=-16\n") << 0;
        QTest::newRow("a window far off screen")
            << QByteArray("[Quorvel]\nLeft=-1000000\nTop=2000000\n") << 0;
        QTest::newRow("extreme geometry")
            << QByteArray("[Quorvel]\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\n"
                          "Height=2147483647\n")
            << 0;
        QTest::newRow("a 2000-character font name")
            << QByteArray("[Quorvel]\nFont Name=") + QByteArray(2000, 'F') + "\n"
            << 0;
        QTest::newRow("an unknown font")
            << QByteArray("[Quorvel]\nFont Name=No Such Face Anywhere 7\n") << 0;
        QTest::newRow("a huge font size") << QByteArray("[Quorvel]\nFont Size=2147483647\n") << 0;
    }

    void hostileSettingsStillShowAVerse()
    {
        QFETCH(QByteArray, hostile);
        QFETCH(int, points);
        const QByteArray original = "; the user's\n[Foreign]\nkeep me=1\n" + hostile +
                                    "\n[Tail]\ntail key=2\n; last words\n";
        writeSettings(original);
        const bool readWhole = original.size() <= qsizetype(IniFile::maxFileSize);

        TForm1 &form = open();
        QVERIFY(form.isVisible());
        static const QRegularExpression verse(
            QStringLiteral("^(I|II|III|IV|V),([1-9]|[1-5]\\d|6[0-5])$"));
        QVERIFY2(verse.match(QString::fromStdString(shownReference())).hasMatch(),
                 shownReference().c_str());
        const QRect frame = form.frameGeometry();
        bool onScreen = false;
        for (const QScreen *screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(frame);
        QVERIFY2(onScreen, qPrintable(QStringLiteral("%1,%2 %3x%4")
                                          .arg(frame.x())
                                          .arg(frame.y())
                                          .arg(frame.width())
                                          .arg(frame.height())));
        QVERIFY(form.mainDisplay()->font().pointSize() >= 1);
        // Beyond the size cap the reader still starts with what it could read.
        if (points > 0)
            QCOMPARE(form.mainDisplay()->font().pointSize(), points);
        // It stays usable.
        form.action(Command::Next)->trigger();
        form.action(Command::All)->trigger();
        QCOMPARE(form.display().lines().size(), std::size_t{338});
        const Settings gathered = form.gatherSettings();

        closeForm();
        if (!readWhole) {
            // Too large to have been read whole: never rewritten, so nothing of it is lost.
            QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
            QCOMPARE(m_dialogs->messages[0].text,
                     QStringLiteral("Unable to write to ") + settingsPath());
            QCOMPARE(readSettings(), original);
            return;
        }
        QVERIFY(m_dialogs->messages.empty());
        QCOMPARE(LoadSettings(settingsPath().toStdString()), gathered);
        const QList<QByteArray> saved = linesOf(readSettings());
        qsizetype next = 0;
        for (const QByteArray &line : linesOf(original)) {
            if (isOurKeyLine(line))
                continue;
            while (next < saved.size() && saved[next] != line)
                ++next;
            QVERIFY2(next < saved.size(), qPrintable("lost: " + line.left(60).toPercentEncoding()));
            ++next;
        }
    }

    // ---- Flash at the extremes

    void flashSpeedsAtTheExtremesKeepATimerInterval_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("knownSpeed"); // 0: any sane speed the reader settles on
        QTest::newRow("one millisecond a character for ten thousand verses")
            << QStringLiteral("1") << 10000 << 1;
        QTest::newRow("the largest speed, whose product overflows")
            << QStringLiteral("2147483647") << 50 << 0;
        QTest::newRow("the most negative speed") << QStringLiteral("-2147483648") << 50 << 1;
        QTest::newRow("a speed past the integer range")
            << QStringLiteral("99999999999") << 50 << 31;
    }

    void flashSpeedsAtTheExtremesKeepATimerInterval()
    {
        QFETCH(QString, speed);
        QFETCH(int, ticks);
        QFETCH(int, knownSpeed);
        TForm1 &form = open();
        form.reader().first();
        m_dialogs->textAnswers.push_back(speed);
        form.action(Command::Flash)->trigger();
        QVERIFY(form.reader().flashing());

        // Ticks are delivered by hand: the real timer never gets to fire in this test.
        for (int i = 0; i < ticks; ++i) {
            form.reader().tick();
            const int interval = form.pacingTimer()->interval();
            if (interval < 1 || !form.pacingTimer()->isActive())
                QFAIL(qPrintable(QStringLiteral("tick %1: interval %2, active %3")
                                     .arg(i)
                                     .arg(interval)
                                     .arg(form.pacingTimer()->isActive())));
        }
        // Each verse stays its length times the speed, or less where that would be absurd.
        const int interval = form.pacingTimer()->interval();
        const qint64 length = form.display().textLength();
        if (knownSpeed > 0)
            QCOMPARE(qint64{interval}, length * knownSpeed);
        QVERIFY(interval >= length);
        QVERIFY(qint64{interval} <= length * std::max(form.reader().flashSpeed(), 1));
        QVERIFY(form.pacingTimer()->remainingTime() >= 0);
        const ReadingPosition at = form.reader().position();
        QCOMPARE(at.CurrentChapter * 65 + at.CurrentVerse, ticks % 325);

        // The window still answers: events are handled, and flash mode goes off when asked.
        QCoreApplication::processEvents();
        form.action(Command::Flash)->trigger();
        QVERIFY(!form.reader().flashing());
    }

    // ---- Printing with no printer

    void printingWithNoPrinterSaysSoAndGoesOn_data()
    {
        QTest::addColumn<QString>("printerName");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer set up, the default printer")
            << QString() << QStringLiteral("No printer is available to print on.");
        QTest::newRow("a printer name that names no queue")
            << QStringLiteral("quorvel-no-such-queue")
            << QStringLiteral("No printer named \"quorvel-no-such-queue\" is available");
    }

    void printingWithNoPrinterSaysSoAndGoesOn()
    {
        QFETCH(QString, printerName);
        QFETCH(QString, message);
        if (printerName.isEmpty() && !QPrinterInfo::defaultPrinterName().isEmpty())
            QSKIP("This machine has a default printer: the reader would print on it.");
        TForm1 &form = open();
        // With the test print server (scripts/with-cups.sh), a job that reached it would be seen.
        const bool testPrintServer = qEnvironmentVariableIsSet("QUORVEL_TEST_PRINTOUT");
        const int jobsBefore = testPrintServer ? printJobCount() : 0;
        m_dialogs->printOnPrinter = printerName;
        for (int attempt = 0; attempt < 2; ++attempt) {
            form.action(Command::Print)->trigger();
            QCOMPARE(m_dialogs->messages.size(), std::size_t(attempt + 1));
            QVERIFY2(m_dialogs->messages.back().text.startsWith(message),
                     qPrintable(m_dialogs->messages.back().text));
        }
        if (testPrintServer)
            QCOMPARE(printJobCount(), jobsBefore);
        form.action(Command::Next)->trigger();
        QCOMPARE(form.display().lines().size(), std::size_t{1});
        QVERIFY(form.isVisible());
    }

    void aPrinterRemovedWhileTheDialogIsOpenPrintsNothing_data()
    {
        QTest::addColumn<QString>("queue");
        // The real print dialog hands the printer the picked name, which it ignores, when the
        // queue is gone; and it counts the queues again, so that the entry of the last one can
        // turn into its print-to-file entry.
        QTest::newRow("the printer listed before the default one") << QStringLiteral("Atelier");
        QTest::newRow("the printer listed last") << QStringLiteral("Zinc");
    }

    void aPrinterRemovedWhileTheDialogIsOpenPrintsNothing()
    {
        QFETCH(QString, queue);
        if (!qEnvironmentVariableIsSet("QUORVEL_TEST_PRINTOUT"))
            QSKIP("Needs the private print server of scripts/with-cups.sh: it adds and removes a "
                  "queue there.");
        QVERIFY(lpadmin({QStringLiteral("-p"), queue, QStringLiteral("-v"),
                         QStringLiteral("file:///dev/null"), QStringLiteral("-P"),
                         QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"),
                         QStringLiteral("-E")}));
        const auto removeQueue = qScopeGuard([&] { lpadmin({QStringLiteral("-x"), queue}); });
        TForm1 &form = open();
        const int jobsBefore = printJobCount();

        // The reader picks the queue in the real dialog; it goes from the server before OK.
        QtDialogs realDialogs;
        bool picked = false;
        const PrintDialogReader reader([&](QDialog &dialog, QComboBox &list) {
            const int index = list.findText(queue);
            if (index >= 0) {
                list.setCurrentIndex(index);
                picked = lpadmin({QStringLiteral("-x"), queue});
            }
            dialog.accept();
        });
        m_dialogs->answerPrinter = [&](QWidget *parent, QPrinter &printer) {
            return realDialogs.setUpPrinter(parent, printer);
        };
        form.action(Command::Print)->trigger();

        QVERIFY2(picked, "the queue was not in the print dialog's list, or could not be removed");
        QCOMPARE(m_dialogs->messages.size(), std::size_t(1));
        const QString expected = QStringLiteral("No printer named \"%1\" is available").arg(queue);
        QVERIFY2(m_dialogs->messages.back().text.startsWith(expected),
                 qPrintable(m_dialogs->messages.back().text));
        QCOMPARE(printJobCount(), jobsBefore);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(HostileInputTest)
#include "HostileInputTest.moc"

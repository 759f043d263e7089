// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader started as a whole process, as a user starts it: what it has loaded by the time its
// first verse is painted. Neither the print system nor anything that reads SVG or guesses a
// picture's format belongs there: the icons are PNG files drawn when the program was built. And
// how it ends when its session ends it, with nobody there to answer: the signals of one logout,
// however close together, end it once, with its settings saved.
#include "FirstPaintProbe.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace {

class StartupTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsNothingTheFirstVerseDoesNotNeed_data();
    void loadsNothingTheFirstVerseDoesNotNeed();
    void endsAtOnceWhenTheSessionEndsIt_data();
    void endsAtOnceWhenTheSessionEndsIt();
    void signalsTogetherEndItOnceWithTheSettingsSaved_data();
    void signalsTogetherEndItOnceWithTheSettingsSaved();

private:
    // Starts the copy of the reader and waits for its first verse on the screen.
    void start(QProcess &reader);
    // Writes the settings file beside the copy of the reader, as its user may read and write it.
    void writeSettings(const QByteArray &contents);
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("Quorvel.ini")); }

    QTemporaryDir m_dir;
    QString m_program;
};

void StartupTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A copy in a directory of its own keeps the settings file beside it out of the build tree.
    m_program = m_dir.filePath(QStringLiteral("quorvel"));
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_PROGRAM), m_program));
}

void StartupTest::loadsNothingTheFirstVerseDoesNotNeed_data()
{
    QTest::addColumn<QString>("forbidden");
    QTest::newRow("no print support plugin")
        << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/printsupport/");
    QTest::newRow("no print server client library") << QStringLiteral("/libcups.so");
    QTest::newRow("no SVG icon engine plugin")
        << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/iconengines/");
    // Qt reading a picture of unnamed format loads every image-format plugin, the SVG one too.
    QTest::newRow("no image format plugin")
        << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/");
    QTest::newRow("no SVG library") << QStringLiteral("/libQt6Svg.so");
}

void StartupTest::start(QProcess &reader)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(quorvel::firstPaintProbeVariable), QStringLiteral("1"));
    reader.setProcessEnvironment(environment);
    reader.start(m_program, {});
    QVERIFY2(reader.waitForStarted(10000), qPrintable(reader.errorString()));

    QByteArray output;
    while (!output.contains("first-paint") && reader.state() == QProcess::Running &&
           reader.waitForReadyRead(20000))
        output += reader.readAllStandardOutput();
    QVERIFY2(output.contains("first-paint"), "the reader never painted its first verse");
}

void StartupTest::writeSettings(const QByteArray &contents)
{
    QFile::remove(settingsPath());
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void StartupTest::loadsNothingTheFirstVerseDoesNotNeed()
{
    QFETCH(QString, forbidden);

    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start(reader);
    if (QTest::currentTestFailed()) {
        reader.kill();
        reader.waitForFinished(10000);
        return;
    }

    QFile maps(QStringLiteral("/proc/%1/maps").arg(reader.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString loaded = QString::fromUtf8(maps.readAll());
    reader.kill();
    reader.waitForFinished(10000);

    // The check means something only if the program's own libraries are listed.
    QVERIFY(loaded.contains(QStringLiteral("libQt6Widgets")));
    for (const QStringView line : QStringView(loaded).split(QLatin1Char('\n')))
        QVERIFY2(!line.contains(forbidden), qPrintable(line.toString()));
}

void StartupTest::endsAtOnceWhenTheSessionEndsIt_data()
{
    QTest::addColumn<std::vector<int>>("endingSignals");
    QTest::newRow("SIGTERM with the settings unwritable") << std::vector<int>{SIGTERM};
    QTest::newRow("SIGTERM again while the first one ends it")
        << std::vector<int>{SIGTERM, SIGTERM};
}

void StartupTest::endsAtOnceWhenTheSessionEndsIt()
{
    QFETCH(std::vector<int>, endingSignals);

    // A settings file with no write permission is refused to every user, the superuser too, as
    // a read-only folder or a full disk refuses it.
    const QString settings = settingsPath();
    writeSettings("[Quorvel]\nStay on Top=0\n");
    QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup));

    QProcess reader;
    start(reader);
    bool ended = false;
    if (!QTest::currentTestFailed()) {
        for (const int signalNumber : endingSignals) {
            if (reader.state() == QProcess::Running)
                ::kill(static_cast<pid_t>(reader.processId()), signalNumber);
            ended = reader.state() == QProcess::NotRunning || reader.waitForFinished(3000);
        }
    }
    if (!ended) {
        reader.kill();
        reader.waitForFinished(10000);
    }
    QVERIFY2(ended, "the reader was still running 3 s after its last ending signal");
    const bool failed = reader.exitStatus() == QProcess::CrashExit || reader.exitCode() != 0;
    QVERIFY2(failed, "the settings were not saved, yet the reader ended with status 0");
    if (endingSignals.size() == 1) {
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        const QString errors = QString::fromLocal8Bit(reader.readAllStandardError());
        QVERIFY2(errors.contains(QStringLiteral("Unable to write to ") + settings),
                 qPrintable(errors));
    }
}

void StartupTest::signalsTogetherEndItOnceWithTheSettingsSaved_data()
{
    QTest::addColumn<std::vector<int>>("endingSignals");
    QTest::addColumn<int>("gapMicroseconds");
    // A service manager ending a login session sends SIGTERM and, right after it, SIGHUP.
    QTest::newRow("a logout's SIGTERM and SIGHUP back to back")
        << std::vector<int>{SIGTERM, SIGHUP} << 0;
    QTest::newRow("SIGHUP 0.2 ms after SIGTERM, once the session's other programs are signalled")
        << std::vector<int>{SIGTERM, SIGHUP} << 200;
    QTest::newRow("SIGHUP 2 ms after SIGTERM") << std::vector<int>{SIGTERM, SIGHUP} << 2000;
    QTest::newRow("all three ending signals back to back")
        << std::vector<int>{SIGHUP, SIGINT, SIGTERM} << 0;
}

void StartupTest::signalsTogetherEndItOnceWithTheSettingsSaved()
{
    QFETCH(std::vector<int>, endingSignals);
    QFETCH(int, gapMicroseconds);

    // A loss comes and goes with the moment the second signal meets the first one's ending, so
    // one run proves little.
    constexpr int runs = 10;
    QStringList losses;
    for (int run = 1; run <= runs; ++run) {
        // Only a save writes the true value back as 1.
        writeSettings("[Quorvel]\nBold=7\nStay on Top=0\n");
        QProcess reader;
        start(reader);
        if (QTest::currentTestFailed()) {
            reader.kill();
            reader.waitForFinished(10000);
            return;
        }
        const auto pid = static_cast<pid_t>(reader.processId());
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            if (i > 0 && gapMicroseconds > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(gapMicroseconds));
            ::kill(pid, endingSignals[i]);
        }
        if (!reader.waitForFinished(10000)) {
            reader.kill();
            reader.waitForFinished(10000);
            losses << QStringLiteral("run %1: still running 10 s after the signals").arg(run);
            continue;
        }
        QFile saved(settingsPath());
        const bool rewritten =
            saved.open(QIODevice::ReadOnly) && saved.readAll().contains("\nBold=1\n");
        const bool crashed = reader.exitStatus() == QProcess::CrashExit;
        if (crashed || reader.exitCode() != 0 || !rewritten)
            losses << QStringLiteral("run %1: %2 %3, %4")
                          .arg(run)
                          .arg(crashed ? QStringLiteral("ended by signal")
                                       : QStringLiteral("status"))
                          .arg(reader.exitCode())
                          .arg(rewritten ? QStringLiteral("saved") : QStringLiteral("not saved"));
    }
    QVERIFY2(losses.isEmpty(), qPrintable(QStringLiteral("%1 of %2 runs went wrong: %3")
                                              .arg(losses.size())
                                              .arg(runs)
                                              .arg(losses.join(QStringLiteral("; ")))));
}

} // namespace

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader started as a whole process, as a user starts it: what it has loaded by the time its
// first verse is painted. Neither the print system nor anything that reads SVG or guesses a
// picture's format belongs there: the icons are PNG files drawn when the program was built.
#include "FirstPaintProbe.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class StartupTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsNothingTheFirstVerseDoesNotNeed_data();
    void loadsNothingTheFirstVerseDoesNotNeed();

private:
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

void StartupTest::loadsNothingTheFirstVerseDoesNotNeed()
{
    QFETCH(QString, forbidden);

    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(quorvel::firstPaintProbeVariable), QStringLiteral("1"));
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(m_program, {});
    QVERIFY2(reader.waitForStarted(10000), qPrintable(reader.errorString()));

    QByteArray output;
    while (!output.contains("first-paint") && reader.state() == QProcess::Running &&
           reader.waitForReadyRead(20000))
        output += reader.readAllStandardOutput();
    QVERIFY2(output.contains("first-paint"), "the reader never painted its first verse");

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

} // namespace

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The three-key jump typed on the keyboard layouts readers use, through the X server: the keys at
// the places of the main row's digits count as those digits whatever the layout prints on them.
#include "../ui/WindowFixture.h"

#include "../ui/ProgramOutput.h"
#include "Unit1.h"

#include <QProcess>
#include <QWindow>

using namespace quorvel;
using quorvel::testing_support::programOutput;

namespace {

// Sets a keyboard layout for the whole display, types three keys into the active window with
// xdotool and waits for the expected reference to appear. setLayout reads the layout back from the
// server instead of relying on the exit code of setxkbmap. The layout in use before the tests is
// remembered once and put back after each data row, since the change would outlast the program.
bool setLayout(const QString &layout)
{
    QProcess::execute(QStringLiteral("setxkbmap"), {layout});
    return programOutput(QStringLiteral("setxkbmap"), {QStringLiteral("-query")})
        .contains(
            QRegularExpression(QStringLiteral("layout:\\s+") + layout + QStringLiteral("\\b")));
}

} // namespace

class KeyboardLayoutTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "needs a real X display with a window manager: run it through "
                 "scripts/desktop.sh (ctest -L desktop)");
        // Must be read before the first setLayout, or cleanup would restore a layout that the test
        // itself had set.
        m_layoutBefore = programOutput(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    }
    void init() { setUpFixture(); }
    void cleanup()
    {
        tearDownFixture();
        // The display's own layout comes back for whatever runs on it next.
        const QRegularExpressionMatch layout =
            QRegularExpression(QStringLiteral("layout:\\s+(\\S+)")).match(m_layoutBefore);
        // If the first query gave no readable layout, us is set, so that the layout of the last
        // row doesn't stay behind.
        QProcess::execute(QStringLiteral("setxkbmap"),
                          {layout.hasMatch() ? layout.captured(1) : QStringLiteral("us")});
    }

    void threeKeysJumpOnEveryLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keys");
        // The first key gives the roman number and the other two the number after the comma: 3 0 7
        // is III,7 and 2 6 5 is II,65. In the last row z stands in the place of the 0 and leads to
        // the same reference.
        QTest::addColumn<QString>("reference");
        // The keys are named by what each layout gives for them without Shift.
        QTest::newRow("us: 3 0 7")
            << QStringLiteral("us") << QStringList{"3", "0", "7"} << QStringLiteral("III,7");
        QTest::newRow("de: 3 0 7")
            << QStringLiteral("de") << QStringList{"3", "0", "7"} << QStringLiteral("III,7");
        QTest::newRow("fr: the keys under 3 0 7 give \" à è")
            << QStringLiteral("fr") << QStringList{"quotedbl", "agrave", "egrave"}
            << QStringLiteral("III,7");
        QTest::newRow("fr: the keys under 2 6 5 give é - (")
            << QStringLiteral("fr") << QStringList{"eacute", "minus", "parenleft"}
            << QStringLiteral("II,65");
        QTest::newRow("be: the keys under 3 0 7 give \" à è")
            << QStringLiteral("be") << QStringList{"quotedbl", "agrave", "egrave"}
            << QStringLiteral("III,7");
        QTest::newRow("fr: a letter still counts as a key without a digit")
            << QStringLiteral("fr") << QStringList{"quotedbl", "z", "egrave"}
            << QStringLiteral("III,7");
    }
    void threeKeysJumpOnEveryLayout()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, keys);
        QFETCH(QString, reference);
        QVERIFY2(setLayout(layout), qPrintable(QStringLiteral("setxkbmap %1 failed").arg(layout)));
        TForm1 &form = open();
        // If the form already shows the expected reference, the final comparison would pass
        // without a jump, so the text is moved on first.
        if (QString::fromStdString(shownReference()) == reference)
            form.action(Command::Next)->trigger();
        const QString window = QString::number(form.windowHandle()->winId());
        // --sync makes xdotool wait until the window is active, and the check after it waits until
        // Qt has noticed too. Keys sent earlier could go to another window.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                                               QStringLiteral("--sync"), window}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 5000);
        // The window learns of the new layout from the X server.
        QTest::qWait(300);

        // --clearmodifiers keeps a held Shift or Ctrl from changing the keys, and --delay puts 80
        // ms between them.
        QCOMPARE(
            QProcess::execute(QStringLiteral("xdotool"),
                              QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                          QStringLiteral("--delay"), QStringLiteral("80")} +
                                  keys),
            0);
        // xdotool returns once the keys are sent, not when the form has handled them, so the
        // reference is polled for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(shownReference()), reference, 5000);
    }

private:
    // The raw output of setxkbmap -query; cleanup picks the layout name out of it.
    QString m_layoutBefore;
};

QTEST_MAIN(KeyboardLayoutTest)
#include "KeyboardLayoutTest.moc"

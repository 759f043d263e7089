// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a Wayland client: a compositor never tells a client where its window is and
// lets it choose neither that nor a stacking above others, so what the settings file keeps across
// runs, the size the window comes up at and the "Stay on top" mark are checked here.
#include "../ui/WindowFixture.h"

#include "../ui/PaintCounter.h"
#include "Unit1.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWindow>

using namespace quorvel;
using quorvel::testing_support::PaintCounter;

namespace {

int savedValue(const QByteArray &settings, const QString &key)
{
    const QRegularExpression pattern(QStringLiteral("(?m)^%1=(-?\\d+)$").arg(key));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(settings));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSize savedSize(const QByteArray &settings)
{
    return QSize(savedValue(settings, QStringLiteral("Width")),
                 savedValue(settings, QStringLiteral("Height")));
}

// The app ids that sway floats and tiles (scripts/wayland.sh --compositor sway).
const QString floatingAppId = QStringLiteral("quorvel-test-floating");
const QString tiledAppId = QStringLiteral("quorvel-test-tiled");

// Under sway (SWAYSOCK set), runs one command on the windows of an app id.
bool swayCommand(const QString &appId, const QString &command)
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"),
                  {QStringLiteral("[app_id=\"^%1$\"] %2").arg(appId, command)});
    return swaymsg.waitForFinished(10000) && swaymsg.exitStatus() == QProcess::NormalExit &&
           swaymsg.exitCode() == 0;
}

} // namespace

class WaylandWindowTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

    // Opens the window and waits until the compositor has shown the first verse painted.
    bool openAndPaint()
    {
        m_form = std::make_unique<TForm1>(settingsPath().toStdString(), *m_dialogs);
        auto counter = std::make_unique<PaintCounter>(m_form->mainDisplay()->viewport());
        m_form->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_form.get(), 10000);
        const bool painted = QTest::qWaitFor([&] { return counter->paints > 0; }, 10000);
        // Late frame news from the platform would change the size here.
        QTest::qWait(300);
        m_form->mainDisplay()->viewport()->removeEventFilter(counter.get());
        return painted;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(
            QGuiApplication::platformName().startsWith(QStringLiteral("wayland")),
            "needs a Wayland compositor: run it through scripts/wayland.sh (ctest -L wayland)");
    }
    void init()
    {
        setUpFixture();
        // Under a tiling compositor (scripts/wayland.sh --compositor sway) a window of this app id
        // floats, as on any other desktop; one test below asks for a tile.
        QGuiApplication::setDesktopFileName(floatingAppId);
    }
    void cleanup() { tearDownFixture(); }

    // What a Wayland client cannot know is written back as it was read, and the outer frame,
    // the decorations the window draws itself included, keeps its saved size.
    void savedPlaceAndSizeSurviveOpenAndClose_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("outer");
        QTest::newRow("a place and size saved in an X11 session")
            << QByteArray("[Quorvel]\nHeight=400\nWidth=500\nTop=150\nLeft=200\n")
            << QRect(200, 150, 500, 400);
        QTest::newRow("a place left of and above the screen")
            << QByteArray("[Quorvel]\nHeight=333\nWidth=517\nTop=-40\nLeft=-1200\n")
            << QRect(-1200, -40, 517, 333);
        QTest::newRow("no settings file: the defaults") << QByteArray() << QRect(2, 2, 200, 200);
    }

    void savedPlaceAndSizeSurviveOpenAndClose()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, outer);
        if (!file.isEmpty())
            writeSettings(file);
        for (int run = 1; run <= 3; ++run) {
            QVERIFY2(openAndPaint(), "the first verse was never painted");
            TForm1 &form = *m_form;
            QCOMPARE(form.frameGeometry().size(), outer.size());
            QCOMPARE(form.frameGeometry().size(),
                     form.size().grownBy(form.windowHandle()->frameMargins()));
            closeForm();
            const QByteArray saved = readSettings();
            const QRect savedOuter(savedValue(saved, QStringLiteral("Left")),
                                   savedValue(saved, QStringLiteral("Top")),
                                   savedValue(saved, QStringLiteral("Width")),
                                   savedValue(saved, QStringLiteral("Height")));
            QVERIFY2(
                savedOuter == outer,
                qPrintable(
                    QStringLiteral("run %1 saved\n%2").arg(run).arg(QString::fromUtf8(saved))));
        }
    }

    // A tiling compositor sizes a window to its tile, and the window saves the size it asked for;
    // a floating window that the user sizes saves the user's size, as on any desktop.
    void tiledSizeIsNeverSaved_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QSize>("userSize");
        QTest::addColumn<bool>("savesAsked");
        QTest::newRow("a tile is the compositor's: the size asked for is saved")
            << tiledAppId << QSize() << true;
        QTest::newRow("a floating window that the user sizes saves the user's size")
            << floatingAppId << QSize(900, 600) << false;
    }

    void tiledSizeIsNeverSaved()
    {
        QFETCH(QString, appId);
        QFETCH(QSize, userSize);
        QFETCH(bool, savesAsked);
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("needs a tiling compositor: run it through scripts/wayland.sh --compositor sway");
        const QSize asked(700, 500);
        writeSettings("[Quorvel]\nHeight=500\nWidth=700\nTop=150\nLeft=200\n");
        QGuiApplication::setDesktopFileName(appId);
        QVERIFY2(openAndPaint(), "the first verse was never painted");
        TForm1 &form = *m_form;
        if (savesAsked) {
            QVERIFY2(form.frameGeometry().size() != asked, "the window was never tiled");
        } else {
            QCOMPARE(form.frameGeometry().size(), asked);
            // Well after the compositor's answer to the window's showing, as a hand would be.
            QTest::qWait(compositorAnswerMilliseconds + 200);
            QVERIFY(swayCommand(appId, QStringLiteral("resize set %1 px %2 px")
                                           .arg(userSize.width())
                                           .arg(userSize.height())));
            QVERIFY(QTest::qWaitFor([&] { return form.frameGeometry().size() != asked; }, 5000));
        }
        const QSize shown = form.frameGeometry().size();
        closeForm();
        QCOMPARE(savedSize(readSettings()), savesAsked ? asked : shown);
    }

    // A virtual keyboard sends a keymap of its own, with the characters it types on key codes of
    // its own (wtype: the first on 9): its digits jump as a keyboard's do.
    void threeKeysFromAVirtualKeyboard_data()
    {
        QTest::addColumn<QList<QStringList>>("calls");
        QTest::newRow("wtype 307") << QList<QStringList>{{QStringLiteral("307")}};
        QTest::newRow("wtype 3, wtype 0, wtype 7") << QList<QStringList>{
            {QStringLiteral("3")}, {QStringLiteral("0")}, {QStringLiteral("7")}};
    }

    void threeKeysFromAVirtualKeyboard()
    {
        QFETCH(QList<QStringList>, calls);
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("needs a compositor with virtual keyboards: run it through scripts/wayland.sh "
                  "--compositor sway");
        QVERIFY2(openAndPaint(), "the first verse was never painted");
        TForm1 &form = *m_form;
        QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 5000);
        if (shownReference() == "III,7")
            form.action(Command::Next)->trigger();
        for (const QStringList &arguments : calls) {
            // Its keyboard comes and goes with it: the window goes on reading the compositor's
            // news meanwhile, and the compositor has time to give the new keyboard's focus to
            // the window before the first key.
            QProcess wtype;
            wtype.start(QStringLiteral("wtype"),
                        QStringList{QStringLiteral("-s"), QStringLiteral("300")} + arguments);
            QVERIFY(QTest::qWaitFor([&] { return wtype.state() == QProcess::NotRunning; }, 10000));
            QCOMPARE(wtype.exitCode(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(shownReference()), QStringLiteral("III,7"),
                                  5000);
    }

    // No window stays above others here: the mark is clear and the entry disabled, and the saved
    // choice goes back to the file for a session that can keep it.
    void stayOnTopDoesNotPretend_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved on") << true;
        QTest::newRow("saved off") << false;
    }

    void stayOnTopDoesNotPretend()
    {
        QFETCH(bool, saved);
        writeSettings(QByteArray("[Quorvel]\nHeight=300\nWidth=400\nStay on Top=") +
                      (saved ? "1" : "0") + "\n");
        QVERIFY2(openAndPaint(), "the first verse was never painted");
        TForm1 &form = *m_form;
        QAction *stayOnTop = form.action(Command::StayOnTop);
        QVERIFY(!stayOnTop->isEnabled());
        QVERIFY(!stayOnTop->isChecked());
        QVERIFY(!form.stayOnTop());
        const QSize size = form.frameGeometry().size();
        stayOnTop->trigger();
        QTest::qWait(300);
        QVERIFY(!stayOnTop->isChecked());
        QCOMPARE(form.frameGeometry().size(), size);
        closeForm();
        QCOMPARE(savedValue(readSettings(), QStringLiteral("Stay on Top")), saved ? 1 : 0);
    }
};

QTEST_MAIN(WaylandWindowTest)
#include "WaylandWindowTest.moc"

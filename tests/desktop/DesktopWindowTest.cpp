// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X display with a window manager that frames it: where its outer frame
// lands, what the settings file keeps across runs, and the pointer and the pop-up menu. The frame
// and the pointer are observed from outside the program, by the X tools a user would use.
#include "../ui/WindowFixture.h"

#include "../ui/ProgramOutput.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

using namespace quorvel;
using quorvel::testing_support::programOutput;

namespace {

// Opens the main window through the fixture, waits until its frame stands still, then acts on it
// and compares the result with what X tools report. outerSeenByX joins the output of xwininfo and
// xprop into one outer rectangle, and settlesAt polls it until it matches. Input goes through
// xdotool and wmctrl, so it takes the same way through the X server and the window manager as a
// user's. Since these answer in their own time, the tests wait for a state before they depend on
// it.
int field(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(-?\\d+)"));
    // Without a match the captured text is empty and toInt gives 0, so a missing label can't be
    // told from a real 0. That is why outerSeenByX turns away empty output before it calls this.
    return pattern.match(text).captured(1).toInt();
}

// The outer frame as the X server and the window manager tell it: the window's place and size
// with the frame extents the window manager published around it.
QRect outerSeenByX(const QWidget &window)
{
    // The window system's own window, which a change of style replaces.
    const QWindow *handle = window.windowHandle();
    // There is no handle until the widget has a native window. The null rectangle returned then
    // matches none of the expected frames, so a polling caller simply tries again.
    if (!handle)
        return {};
    const QString id = QString::number(handle->winId());
    const QString info = programOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents = programOutput(
        QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (info.isEmpty() || !m.hasMatch())
        return {};
    // The property lists its extents as left, right, top, bottom, not clockwise.
    const int left = m.captured(1).toInt(), right = m.captured(2).toInt();
    const int top = m.captured(3).toInt(), bottom = m.captured(4).toInt();
    // xwininfo reports the window without its frame, so the extents are added around it. With
    // extents 2, 2, 22, 2, a 196 x 176 window at (4,24) has the outer frame 200 x 200 at (2,2).
    return QRect(field(info, QStringLiteral("Absolute upper-left X")) - left,
                 field(info, QStringLiteral("Absolute upper-left Y")) - top,
                 field(info, QStringLiteral("Width")) + left + right,
                 field(info, QStringLiteral("Height")) + top + bottom);
}

// Compares the four edges, not the size, so a width or height may differ by up to 2 when opposite
// edges are off in opposite directions.
bool within1Pixel(const QRect &a, const QRect &b)
{
    return qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1 &&
           qAbs(a.right() - b.right()) <= 1 && qAbs(a.bottom() - b.bottom()) <= 1;
}

QByteArray describe(const QRect &r)
{
    return QStringLiteral("%1 x %2 at (%3,%4)")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y())
        .toUtf8();
}

// Waits for xdotool to end but ignores its exit code. A key or click that never arrived shows up
// as a timeout in the caller.
void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void rightClickAt(QPoint global)
{
    // Move and click share one command, so the click can't come before the pointer has arrived.
    // Button 3 is the right one.
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("3")});
}

// The window manager's state of the window, as _NET_WM_STATE lists it.
QString windowManagerState(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle)
        return {};
    return programOutput(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(handle->winId()), QStringLiteral("_NET_WM_STATE")});
}

bool maximizedByWindowManager(const QWidget &window)
{
    // X keeps the two directions as separate states, so a window stretched in just one of them
    // doesn't count as maximized. Empty output gives false.
    const QString state = windowManagerState(window);
    return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
           state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// Asks the window manager to maximize or restore the window with the client message a pager or
// the title bar's button sends.
void askWindowManager(const QWidget &window, const QString &action)
{
    // -i makes wmctrl read the -r argument as a window id instead of a title. Both directions go
    // in one request, so the window isn't left half maximized in between. The window must already
    // have its native handle.
    QProcess::execute(QStringLiteral("wmctrl"),
                      {QStringLiteral("-i"), QStringLiteral("-r"),
                       QString::number(window.windowHandle()->winId()), QStringLiteral("-b"),
                       action + QStringLiteral(",maximized_vert,maximized_horz")});
}

int savedValue(const QByteArray &settings, const char *key)
{
    // The (?m) anchors tie the key to the start of a line and the number to its end, so a key
    // whose name merely ends in this one isn't taken for it. A missing key gives -1.
    const QRegularExpression pattern(QStringLiteral("(?m)^%1=(-?\\d+)$").arg(QLatin1String(key)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(settings));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QRect savedOuter(const QByteArray &settings)
{
    return QRect(savedValue(settings, "Left"), savedValue(settings, "Top"),
                 savedValue(settings, "Width"), savedValue(settings, "Height"));
}

} // namespace

// The fixture supplies the form and the settings file, and the private slots are the tests that Qt
// Test calls. A test calls settlesAt after open, because until then the window manager may still
// move or frame the window.
class DesktopWindowTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

    // Waits until the window manager has framed the window where it belongs.
    bool settlesAt(const QRect &outer)
    {
        QRect seen;
        // Waits at least 50 ms between looks, for up to 100 looks. A match counts only if it still
        // holds 300 ms later; otherwise the loop goes on with the tries that are left.
        for (int tries = 0; tries < 100; ++tries) {
            QTest::qWait(50);
            seen = outerSeenByX(*m_form);
            if (within1Pixel(seen, outer)) {
                // Late corrections from the window manager would still show up here.
                QTest::qWait(300);
                seen = outerSeenByX(*m_form);
                if (within1Pixel(seen, outer))
                    return true;
            }
        }
        qWarning("outer frame %s, wanted %s", describe(seen).constData(),
                 describe(outer).constData());
        return false;
    }

private slots:
    void initTestCase()
    {
        // The X tools are given winId as an X window id, which it is only on the xcb platform. A
        // failure here makes Qt Test skip the tests.
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "needs a real X display with a window manager: run it through "
                 "scripts/desktop.sh (ctest -L desktop)");
        // A window manager following the EWMH standard sets this property on the root window.
        // Without one, no frame extents would be published and each settlesAt would run into its
        // limit.
        QVERIFY2(
            programOutput(QStringLiteral("xprop"),
                          {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id")),
            "no window manager runs on this display");
    }
    // Qt Test runs init and cleanup around each data row, not just each function, so the rows of
    // one test are set up separately.
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void firstRunOuterFrameIsTheDefault()
    {
        open();
        QVERIFY(settlesAt(QRect(2, 2, 200, 200)));
    }

    void outerFrameRoundTripsThroughTheSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("outer");
        QTest::newRow("no settings file: the defaults") << QByteArray() << QRect(2, 2, 200, 200);
        QTest::newRow("a saved 420 x 300 window at (60,40)")
            << QByteArray("[Quorvel]\nHeight=300\nWidth=420\nTop=40\nLeft=60\n")
            << QRect(60, 40, 420, 300);
        QTest::newRow("a window away from the corner, taller than wide")
            << QByteArray("[Quorvel]\nHeight=510\nWidth=333\nTop=301\nLeft=517\n")
            << QRect(517, 301, 333, 510);
    }

    void outerFrameRoundTripsThroughTheSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, outer);
        // An empty value means that no file is written, so the first run starts from the defaults.
        if (!file.isEmpty())
            writeSettings(file);
        // Runs after the first read what the run before them saved. An error of one pixel per
        // start or close would pass settlesAt once but add up over ten runs.
        for (int run = 1; run <= 10; ++run) {
            open();
            QVERIFY2(settlesAt(outer), qPrintable(QStringLiteral("run %1").arg(run)));
            closeForm();
            const QByteArray saved = readSettings();
            // The saved numbers are compared with the wanted ones directly, without the one-pixel
            // allowance that settlesAt gives the frame on screen.
            for (const QString &key : {QStringLiteral("Height=%1").arg(outer.height()),
                                       QStringLiteral("Width=%1").arg(outer.width()),
                                       QStringLiteral("Top=%1").arg(outer.top()),
                                       QStringLiteral("Left=%1").arg(outer.left())})
                QVERIFY2(saved.contains(key.toUtf8()),
                         qPrintable(QStringLiteral("run %1: %2 missing in\n%3")
                                        .arg(run)
                                        .arg(key, QString::fromUtf8(saved))));
        }
    }

    void stayOnTopToggledTwiceKeepsThePlaceAndSize()
    {
        writeSettings("[Quorvel]\nHeight=260\nWidth=310\nTop=120\nLeft=90\n");
        const QRect outer(90, 120, 310, 260);
        TForm1 &form = open();
        QVERIFY(settlesAt(outer));
        form.action(Command::StayOnTop)->trigger();
        // The file written above has no entry for this option, so the first trigger turning it off
        // also shows that it is on by default.
        QVERIFY(!form.stayOnTop());
        QVERIFY(settlesAt(outer));
        form.action(Command::StayOnTop)->trigger();
        QVERIFY(form.stayOnTop());
        // Qt hides a widget when its window flags change, so the form has to be shown again after
        // the toggle.
        QVERIFY(form.isVisible());
        QVERIFY(settlesAt(outer));
        QVERIFY(form.action(Command::ShowMenu)->isChecked());
    }

    // The window manager maximizes and restores the window as any other; closed while maximized,
    // the window is saved at its restored place and size, so the next start is on screen.
    void windowManagerMaximizesAndRestores_data()
    {
        QTest::addColumn<bool>("toggleStayOnTop");
        QTest::newRow("maximized and restored") << false;
        QTest::newRow("Stay on top turned off while maximized") << true;
    }

    void windowManagerMaximizesAndRestores()
    {
        QFETCH(bool, toggleStayOnTop);
        writeSettings("[Quorvel]\nHeight=400\nWidth=500\nTop=150\nLeft=200\n");
        const QRect normal(200, 150, 500, 400);
        TForm1 &form = open();
        QVERIFY(settlesAt(normal));
        const QRect screen = form.screen()->geometry();
        QRect seen;
        const auto fillsScreen = [&] {
            seen = outerSeenByX(form);
            // The frame may fall short of the screen by 2 pixels in each direction but may not
            // reach past it. The full screen is measured, so a panel that reserves more space than
            // that would make this fail.
            return screen.contains(seen) && seen.width() >= screen.width() - 2 &&
                   seen.height() >= screen.height() - 2;
        };
        const auto staysMaximized = [&](const char *after) {
            const auto state = [&] { return after + (": " + windowManagerState(form)); };
            QTRY_VERIFY2_WITH_TIMEOUT(maximizedByWindowManager(form), qPrintable(state()), 5000);
            QTRY_VERIFY2_WITH_TIMEOUT(fillsScreen(), after, 5000);
            // Late corrections from the program would undo the maximize here.
            QTest::qWait(500);
            // The states are checked again after the pause, since the waits above end at the first
            // moment the window is maximized, even if it is restored right afterwards.
            QVERIFY2(maximizedByWindowManager(form), qPrintable(state()));
            QVERIFY2(fillsScreen(), (after + (": " + describe(seen))).constData());
        };

        askWindowManager(form, QStringLiteral("add"));
        staysMaximized("maximized");
        // A failed QVERIFY inside the lambda leaves only the lambda, so the test has to ask for
        // the failure and return by itself.
        if (QTest::currentTestFailed())
            return;
        if (toggleStayOnTop) {
            // Toggling here must not drop the maximized state, and the restore further down must
            // still find the place and size from before the maximize.
            form.action(Command::StayOnTop)->trigger();
            QVERIFY(!form.stayOnTop());
            staysMaximized("Stay on top turned off");
            if (QTest::currentTestFailed())
                return;
        }

        askWindowManager(form, QStringLiteral("remove"));
        // The state has to be gone before the frame is measured, so that a refused restore is told
        // apart from a wrong place.
        QTRY_VERIFY_WITH_TIMEOUT(!maximizedByWindowManager(form), 5000);
        QVERIFY(settlesAt(normal));

        askWindowManager(form, QStringLiteral("add"));
        staysMaximized("maximized again");
        if (QTest::currentTestFailed())
            return;
        closeForm();
        // Compared exactly: the file must hold 500 x 400 at (200,150), although the window filled
        // the screen when it closed.
        const QRect saved = savedOuter(readSettings());
        QVERIFY2(saved == normal, describe(saved).constData());

        open();
        QVERIFY(settlesAt(normal));
    }

    void popupMenuOpensAtThePointer()
    {
        TForm1 &form = open();
        QVERIFY(settlesAt(QRect(2, 2, 200, 200)));
        QWidget *viewport = form.mainDisplay()->viewport();
        const QPoint pointer = viewport->mapToGlobal(viewport->rect().center());
        rightClickAt(pointer);
        QTRY_VERIFY_WITH_TIMEOUT(form.popupMenu()->isVisible(), 5000);
        const QPoint corner = form.popupMenu()->geometry().topLeft();
        // The horizontal and vertical distances are added, so the menu corner may be off by 2
        // pixels in total.
        QVERIFY2((corner - pointer).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("menu at (%1,%2), pointer at (%3,%4)")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(pointer.x())
                                .arg(pointer.y())));
        // An open pop-up menu grabs the mouse and keyboard, so it is closed before the test ends.
        form.popupMenu()->close();
    }

    void showMenuFromThePopupBringsTheMenuBarBack()
    {
        TForm1 &form = open();
        QVERIFY(settlesAt(QRect(2, 2, 200, 200)));
        form.action(Command::HideMenu)->trigger();
        QTRY_VERIFY(!form.menuBar()->isVisible());
        QWidget *viewport = form.mainDisplay()->viewport();
        rightClickAt(viewport->mapToGlobal(viewport->rect().center()));
        QMenu *popup = form.popupMenu();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        QAction *showMenu = form.action(Command::ShowMenu);
        QVERIFY(!showMenu->isChecked());
        // actionGeometry is relative to the menu while xdotool needs screen coordinates. The menu
        // must be visible by now, so that its entries are laid out and can be clicked.
        const QPoint entry = popup->mapToGlobal(popup->actionGeometry(showMenu).center());
        xdotool({QStringLiteral("mousemove"), QString::number(entry.x()),
                 QString::number(entry.y()), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(form.menuBar()->isVisible(), 5000);
        QVERIFY(!form.action(Command::HideMenu)->isChecked());
        QVERIFY(showMenu->isChecked());
    }
    // With the menu bar hidden, a reader without a mouse brings it back through the pop-up
    // menu, opened by the menu key or by Shift+F10 wherever the focus is in the window.
    void showMenuFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("displayFocused");
        QTest::newRow("menu key, after a key moved the focus off the display")
            << QStringLiteral("Menu") << false;
        QTest::newRow("Shift+F10, after a key moved the focus off the display")
            << QStringLiteral("shift+F10") << false;
        QTest::newRow("menu key, display focused") << QStringLiteral("Menu") << true;
        QTest::newRow("Shift+F10, display focused") << QStringLiteral("shift+F10") << true;
    }

    void showMenuFromTheKeyboard()
    {
        QFETCH(QString, keys);
        QFETCH(bool, displayFocused);
        TForm1 &form = open();
        QVERIFY(settlesAt(QRect(2, 2, 200, 200)));
        // xdotool sends its keys to whichever window has the keyboard, so the form must be active
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.action(Command::HideMenu)->trigger();
        QTRY_VERIFY(!form.menuBar()->isVisible());
        xdotool({QStringLiteral("key"), QStringLiteral("End")});
        // Both kinds of row pass through this state. With displayFocused the focus is then put
        // back on the display, which covers the other starting point.
        QTRY_VERIFY(form.backgroundPanel()->hasFocus());
        if (displayFocused) {
            form.mainDisplay()->setFocus();
            QTRY_VERIFY(form.mainDisplay()->hasFocus());
        }

        xdotool({QStringLiteral("key"), keys});
        QMenu *popup = form.popupMenu();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        // A menu opened by key has no click to open at, so its corner only has to lie within the
        // display, measured in screen coordinates.
        const QRect display(form.mainDisplay()->mapToGlobal(QPoint(0, 0)),
                            form.mainDisplay()->size());
        QVERIFY2(display.contains(popup->geometry().topLeft()),
                 describe(popup->geometry()).constData());
        // The last entry is "Show Menu".
        xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(form.menuBar()->isVisible(), 5000);
        QVERIFY(!popup->isVisible());
        QVERIFY(form.action(Command::ShowMenu)->isChecked());
    }

    void aboutBoxOuterFrameIsCentredOnTheScreen()
    {
        TForm1 &form = open();
        QVERIFY(settlesAt(QRect(2, 2, 200, 200)));
        TAboutBox *about = form.aboutBox();
        about->show();
        const QPoint screenCentre = about->screen()->geometry().center();
        QRect seen;
        const auto centred = [&] {
            seen = outerSeenByX(*about);
            // outerSeenByX returns an empty rectangle until the box is framed, and that must not
            // count as centred. The allowance of 1 covers rounding when the box and the screen
            // differ in odd and even size.
            return !seen.isEmpty() && (seen.center() - screenCentre).manhattanLength() <= 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(centred(), 5000);
        QTest::qWait(300);
        QVERIFY2(centred(), describe(seen).constData());
        // size() leaves out the frame, so 318 x 219 is the inner size, while the centring above is
        // judged by the outer frame.
        QCOMPARE(about->size(), QSize(318, 219));
        about->close();
    }
};

// The moc file holds the meta-object code of the class above. It is included here because the
// class is declared in a .cpp file, and it must come after the class.
QTEST_MAIN(DesktopWindowTest)
#include "DesktopWindowTest.moc"

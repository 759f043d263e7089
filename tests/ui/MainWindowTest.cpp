// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a reader drives it: keys typed into whatever has the focus, menu
// entries and tool-bar buttons triggered, settings files read and written.
#include "WindowFixture.h"

#include "FileNodes.h"

#include "FindDialog.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <optional>
#include <vector>

using namespace quorvel;
using quorvel::testing_support::ScriptedDialogs;

// Works the main window through keys, actions, buttons and settings text, and compares the window,
// the reader's state and the saved file with what is expected. Questions and messages go through
// m_dialogs: answers are queued in it before the command that asks, and what was asked or shown is
// read from it afterwards. Settings are written when the window closes, so tests of saving call
// closeForm before readSettings, and tests of a restart call open a second time. Slots ending in
// _data supply rows, one run of the matching test for each.
class MainWindowTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each single row too, not just once per slot, so
    // the fixture is set up anew even between two rows of one table.
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void firstRunShowsTheDefaults()
    {
        TForm1 &form = open();
        // The frame is compared, title bar and borders included, because its position and size are
        // what the file keeps as Left, Top, Width and Height.
        QCOMPARE(form.frameGeometry(), QRect(2, 2, 200, 200));
        QVERIFY(form.stayOnTop());
        QVERIFY(form.action(Command::StayOnTop)->isChecked());
        QVERIFY(form.action(Command::ToolBar)->isChecked());
        QVERIFY(form.toolBar()->isVisible());
        QVERIFY(form.statusBar()->isVisible());
        QVERIFY(form.statusBar()->currentMessage().isEmpty());
        QCOMPARE(form.mainDisplay()->font().family(), QStringLiteral("Arial"));
        QCOMPARE(form.mainDisplay()->font().pointSize(), 16);
        QCOMPARE(form.display().textQColor(), QColor(255, 0, 0));
        QCOMPARE(form.display().backgroundQColor(), QColor(0, 0, 0));
        // The panel around the display has a palette of its own, so the background colour has to
        // reach both.
        QCOMPARE(form.backgroundPanel()->palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(form.display().lines().size(), std::size_t{1});
        QCOMPARE(form.display().selStart(), 0);
        QVERIFY(!form.reader().flashing());
        QCOMPARE(form.pacingTimer()->interval(), 1000);
        QCOMPARE(form.windowTitle(), QStringLiteral("Vashendral"));
    }

    void closingWritesAllThirteenKeys()
    {
        open();
        closeForm();
        const QByteArray saved = readSettings();
        // Colours are saved as one number with red in the lowest byte: 255 is the red (255, 0, 0)
        // that a first start gives the text, and 0 is black.
        for (const char *key : {"Color=0", "Font Color=255", "Font Name=Arial", "Font Size=16",
                                "Height=200", "Width=200", "Top=2", "Left=2", "Stay on Top=1",
                                "Tool Bar=1", "Status Bar=1", "Bold=0", "Italic=0"})
            QVERIFY2(saved.contains(key), key);
    }

    // A settings file that is not a regular file: the reader starts at once with its defaults
    // and, closing, says it cannot write the file and leaves it as it was.
    void settingsThatAreNotAFileAreNeitherWaitedOnNorReplaced_data()
    {
        QTest::addColumn<QString>("node");
        QTest::newRow("a pipe") << QStringLiteral("pipe");
        QTest::newRow("a link to a pipe in another folder") << QStringLiteral("link to a pipe");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    void settingsThatAreNotAFileAreNeitherWaitedOnNorReplaced()
    {
        QFETCH(QString, node);
        QVERIFY(testing_support::makeNode(node, settingsPath()));
        const auto before = testing_support::identityOf(settingsPath());

        // A pipe without a writer blocks whoever opens it for plain reading, so a reader that
        // waited on it would hang in this call.
        TForm1 &form = open();
        QCOMPARE(form.frameGeometry(), QRect(2, 2, 200, 200));
        QCOMPARE(form.mainDisplay()->font().pointSize(), 16);
        // Nothing is said at the start about settings that could not be read; the one message
        // belongs to the save.
        QVERIFY(m_dialogs->messages.empty());
        closeForm();
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QCOMPARE(m_dialogs->messages[0].text,
                 QStringLiteral("Unable to write to ") + settingsPath());
        QVERIFY(testing_support::identityOf(settingsPath()) == before);
    }

    void exitWritesTheSettingsToo()
    {
        open();
        // Exit is triggered as an action, without closeForm, and m_form must outlive it: the next
        // check asks the closed window whether it is visible.
        m_form->action(Command::Exit)->trigger();
        QVERIFY(!m_form->isVisible());
        QVERIFY(readSettings().contains("Stay on Top=1"));
    }

    void stayOnTopOffFromTheFile()
    {
        // These lines end in CR LF, other tests write LF alone; both must be understood.
        writeSettings("[Quorvel]\r\nStay on Top=0\r\n");
        TForm1 &form = open();
        QVERIFY(!form.stayOnTop());
        QVERIFY(!form.action(Command::StayOnTop)->isChecked());
    }

    void stayOnTopToggleKeepsThePlace()
    {
        TForm1 &form = open();
        const QPoint before = form.pos();
        // Qt hides a window whose flags are changed, so turning this off has to end with the
        // window shown again, at its old position and with its menu mark untouched.
        form.action(Command::StayOnTop)->trigger();
        QVERIFY(!form.stayOnTop());
        QVERIFY(form.isVisible());
        QCOMPARE(form.pos(), before);
        QVERIFY(form.action(Command::ShowMenu)->isChecked());
    }

    void hiddenBarsSurviveARestart()
    {
        TForm1 &form = open();
        form.action(Command::ToolBar)->trigger();
        form.action(Command::StatusBar)->trigger();
        QVERIFY(!form.toolBar()->isVisible());
        QVERIFY(!form.statusBar()->isVisible());
        closeForm();
        TForm1 &again = open();
        QVERIFY(!again.toolBar()->isVisible());
        QVERIFY(!again.statusBar()->isVisible());
        QVERIFY(!again.action(Command::ToolBar)->isChecked());
        QVERIFY(!again.action(Command::StatusBar)->isChecked());
    }

    // Each mark is written back under its own key and read from it at the next start: one turned
    // off leaves the other two on, in the file and in the window.
    void eachMarkSurvivesARestartOnItsOwn_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("stay on top") << int(Command::StayOnTop) << QByteArray("Stay on Top");
        QTest::newRow("tool bar") << int(Command::ToolBar) << QByteArray("Tool Bar");
        QTest::newRow("status bar") << int(Command::StatusBar) << QByteArray("Status Bar");
    }

    void eachMarkSurvivesARestartOnItsOwn()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, key);
        open().action(Command(command))->trigger();
        closeForm();
        const QByteArray saved = readSettings();
        for (const QByteArray &each :
             {QByteArray("Stay on Top"), QByteArray("Tool Bar"), QByteArray("Status Bar")}) {
            // In the row for the tool bar this asks for Tool Bar=0, Stay on Top=1 and Status
            // Bar=1; a mark saved under another's key would fail here.
            const QByteArray line = each + (each == key ? "=0" : "=1");
            QVERIFY2(saved.contains(line), saved.constData());
        }

        TForm1 &again = open();
        // Expected state after the restart: true for each mark but the row's own, since all three
        // are on by default and one was toggled off.
        const auto shows = [&](Command mark) { return mark != Command(command); };
        QCOMPARE(again.stayOnTop(), shows(Command::StayOnTop));
        QCOMPARE(again.toolBar()->isVisible(), shows(Command::ToolBar));
        QCOMPARE(again.statusBar()->isVisible(), shows(Command::StatusBar));
        for (const Command mark : {Command::StayOnTop, Command::ToolBar, Command::StatusBar})
            QCOMPARE(again.action(mark)->isChecked(), shows(mark));
    }

    void geometryRoundTripsWithoutDrift()
    {
        writeSettings("[Quorvel]\nHeight=333\nWidth=444\nTop=55\nLeft=66\n");
        // Each run reads what the one before saved. If the frame's border or title bar were
        // counted on one side only, the error would add up: one pixel a run would turn Top=55 into
        // Top=65.
        for (int run = 0; run < 10; ++run) {
            open();
            closeForm();
        }
        const QByteArray saved = readSettings();
        for (const char *key : {"Height=333", "Width=444", "Top=55", "Left=66"})
            QVERIFY2(saved.contains(key), saved.constData());
    }

    void unreachableGeometryIsMended_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("window wholly left of every screen") << QByteArray("Left=-5000\nTop=10");
        QTest::newRow("window far below every screen") << QByteArray("Top=90000\nLeft=10");
        // A negative height is no size at all; both sides have to be raised to the window's
        // minimum.
        QTest::newRow("window too small to show anything")
            << QByteArray("Width=3\nHeight=-40\nTop=10\nLeft=10");
        // Left + Width - 1 would be 4294967293 here, beyond a 32-bit int, so the edges cannot be
        // worked out in plain int arithmetic before the values are limited.
        QTest::newRow("every value the largest integer")
            << QByteArray("Left=2147483647\nTop=2147483647\nWidth=2147483647\nHeight=2147483647");
        QTest::newRow("every value the most negative integer")
            << QByteArray("Left=-2147483647\nTop=-2147483647\nWidth=-2147483647\n"
                          "Height=-2147483647");
        // The right-hand column would be -2147483647 + 2147483647 - 1 = -1: even the widest window
        // ends just left of x = 0, so a great width alone does not bring it into reach.
        QTest::newRow("far to the left and the largest width")
            << QByteArray("Left=-2147483647\nTop=10\nWidth=2147483647\nHeight=300");
        QTest::newRow("largest position, ordinary size")
            << QByteArray("Left=2147483647\nTop=-2147483647\nWidth=300\nHeight=200");
    }

    void unreachableGeometryIsMended()
    {
        QFETCH(QByteArray, file);
        writeSettings("[Quorvel]\n" + file + "\n");
        TForm1 &form = open();
        const QRect frame = form.frameGeometry();
        QVERIFY(frame.width() >= form.minimumWidth());
        QVERIFY(frame.height() >= form.minimumHeight());
        bool onScreen = false;
        // Grows into the rectangle around the available areas of the screens; it starts null, and
        // a null rectangle adds nothing to a union. Two screens of 1920 side by side allow a width
        // of 3840.
        QRect desktop;
        for (const QScreen *screen : QGuiApplication::screens()) {
            onScreen = onScreen || screen->availableGeometry().intersects(frame);
            desktop = desktop.united(screen->availableGeometry());
        }
        QVERIFY2(onScreen, qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
        QVERIFY(frame.width() <= desktop.width());
        QVERIFY(frame.height() <= desktop.height());
        closeForm();
        // What is saved back is the window as it was shown, not the value read.
        QVERIFY(!readSettings().contains("2147483647"));
    }

    void fontSizeOutsideItsRangeTakesTheDefault_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("points");
        QTest::newRow("the largest integer") << QByteArray("2147483647") << 16;
        QTest::newRow("the most negative integer") << QByteArray("-2147483647") << 16;
        // The allowed sizes run from 1 to 500, both ends included. A value outside is replaced by
        // 16, not moved to the nearer end: 501 gives 16, not 500.
        QTest::newRow("just above the largest size") << QByteArray("501") << 16;
        QTest::newRow("the largest size itself") << QByteArray("500") << 500;
        QTest::newRow("the smallest size itself") << QByteArray("1") << 1;
    }

    void fontSizeOutsideItsRangeTakesTheDefault()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, points);
        writeSettings("[Quorvel]\nFont Size=" + value + "\n");
        QCOMPARE(open().mainDisplay()->font().pointSize(), points);
        closeForm();
        // The line break belongs to the search: without it, Font Size=1 would also be found in
        // Font Size=16. The check also shows that the value written back is the one in use.
        QVERIFY(readSettings().contains("Font Size=" + QByteArray::number(points) + "\n"));
    }

    void fontSizeBelowOneTakesTheDefault()
    {
        // Zero is the nearest value under the range, and Qt refuses a point size that is not above
        // zero.
        writeSettings("[Quorvel]\nFont Size=0\n");
        QCOMPARE(open().mainDisplay()->font().pointSize(), 16);
    }

    void keysStepThroughTheBook_data()
    {
        // Each entry is a key with its modifiers joined in one int, so the keypad's Enter fits in
        // the same list as plain keys.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("shows");
        QTest::newRow("enter steps forward")
            << QList<int>{Qt::Key_Home, Qt::Key_Return} << QStringLiteral("I,2");
        QTest::newRow("the keypad's enter steps forward")
            << QList<int>{Qt::Key_Home,
                          QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined()}
            << QStringLiteral("I,2");
        QTest::newRow("space steps forward")
            << QList<int>{Qt::Key_Home, Qt::Key_Space} << QStringLiteral("I,2");
        QTest::newRow("page down steps forward")
            << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << QStringLiteral("I,2");
        // I,1 has no verse before it; going back from there leads round to the last one, V,65.
        QTest::newRow("page up wraps to the end")
            << QList<int>{Qt::Key_Home, Qt::Key_PageUp} << QStringLiteral("V,65");
        QTest::newRow("end shows the last verse")
            << QList<int>{Qt::Key_End} << QStringLiteral("V,65");
        // The first digit names the chapter and the other two the verse: 2, 1, 0 is chapter II,
        // verse 1 * 10 + 0 = 10.
        QTest::newRow("three digits jump")
            << QList<int>{Qt::Key_2, Qt::Key_1, Qt::Key_0} << QStringLiteral("II,10");
        QTest::newRow("n is a shortcut and not a digit")
            << QList<int>{Qt::Key_Home, Qt::Key_N} << QStringLiteral("I,2");
        QTest::newRow("p is a shortcut")
            << QList<int>{Qt::Key_End, Qt::Key_P} << QStringLiteral("V,64");
    }

    void keysStepThroughTheBook()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, shows);
        open();
        // Splits each entry again. Keypad Enter is 0x20000000 + 0x01000005: the mask keeps the
        // first part as the modifier, its complement leaves the second as the key.
        for (const int key : keys)
            type(static_cast<Qt::Key>(key & ~Qt::KeyboardModifierMask),
                 Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(QString::fromStdString(shownReference()), shows);
    }

    // A verse longer than the window and the whole book read from the keyboard: after a key the
    // focus is on the frame panel, and Up and Down scroll the display all the same.
    void arrowKeysScrollTheDisplay_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("withCtrl");
        // Expected travel, counted in text lines and in scroll-bar pages; negative means towards
        // the top.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("Down scrolls a line") << int(Qt::Key_Down) << false << 1 << 0;
        QTest::newRow("Up scrolls a line back") << int(Qt::Key_Up) << false << -1 << 0;
        QTest::newRow("Ctrl+Down scrolls a page") << int(Qt::Key_Down) << true << 0 << 1;
        QTest::newRow("Ctrl+Up scrolls a page back") << int(Qt::Key_Up) << true << 0 << -1;
    }

    void arrowKeysScrollTheDisplay()
    {
        QFETCH(int, key);
        QFETCH(bool, withCtrl);
        QFETCH(int, lines);
        QFETCH(int, pages);
        TForm1 &form = open();
        form.resize(500, 300);
        // A shows the whole book, which in a window of 500 by 300 gives the scroll bar a range to
        // move in.
        type(Qt::Key_A);
        QScrollBar *bar = form.mainDisplay()->verticalScrollBar();
        // From the middle there is room to move either way; at an end, Up or Down would be cut
        // short by the bar's limit.
        bar->setValue(bar->maximum() / 2);
        const int from = bar->value();
        const int line = form.mainDisplay()->fontMetrics().lineSpacing();
        const Qt::KeyboardModifiers modifiers = withCtrl ? Qt::ControlModifier : Qt::NoModifier;
        type(static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(bar->value() - from, lines * line + pages * bar->pageStep());
        QCOMPARE(form.display().lines().size(), std::size_t{338});
    }

    void arrowKeysStillCountTowardsTheThreeKeyGroup()
    {
        open();
        type(Qt::Key_1);
        type(Qt::Key_2);
        // The third key completes the group. 1 gives the chapter and 2 the tens; Down, being no
        // digit, adds nothing to them, so the verse is 2 * 10 + 0 = 20.
        type(Qt::Key_Down);
        QCOMPARE(shownReference(), std::string("I,20"));
        // Ctrl is a key of its own: 3, Ctrl and Down make a group that names no verse.
        type(Qt::Key_3);
        type(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(shownReference(), std::string("I,20"));
        // A group that names no verse is cleared as well, so the next key starts a new one.
        QCOMPARE(m_form->reader().keyBuffer().contents(), (std::array<int, 3>{}));
    }

    void shortcutKeysNeverReachTheKeyBuffer()
    {
        open();
        // If N were put in the buffer too, N, 1, 0 would be a full group of three, and the buffer
        // would be emptied. As it is, 1 and 0 stand in the first two slots as 49 and 48, and 0
        // marks the third as free.
        type(Qt::Key_N);
        type(Qt::Key_1);
        type(Qt::Key_0);
        const auto contents = m_form->reader().keyBuffer().contents();
        QCOMPARE(contents[0], 49);
        QCOMPARE(contents[1], 48);
        QCOMPARE(contents[2], 0);
    }

    void keypadDigitsCountToo()
    {
        open();
        // Keypad and main row have different codes for a digit, 101 and 53 for the 5, and must
        // count alike when mixed in one group: chapter 1, verse 2 * 10 + 5. The focus widget is
        // asked for again at each key because a key can move the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::KeypadModifier);
        type(Qt::Key_2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(shownReference(), std::string("I,25"));
    }

    void nStopsFlashButEnterDoesNot()
    {
        open();
        startFlash();
        const QToolButton *flashButton = toolButton(Command::Flash);
        QVERIFY(flashButton);
        QVERIFY(m_form->action(Command::Flash)->isChecked());
        QVERIFY(flashButton->isChecked());
        // Enter and N both go one verse on. N does it as the Next command, which ends flash mode;
        // Enter is a key of the reader and leaves it running.
        type(Qt::Key_Return);
        QVERIFY(m_form->reader().flashing());
        type(Qt::Key_N);
        QVERIFY(!m_form->reader().flashing());
        QVERIFY(!m_form->action(Command::Flash)->isChecked());
        QVERIFY(!flashButton->isChecked());
    }

    // The Flash mark shows whether flash mode runs, not that it was asked for: while the speed
    // is asked it stays off, whichever door the command came through, and only an accepted
    // answer turns it on.
    void flashMarkWaitsForTheAnswer_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<bool>("answered");
        for (const char *door : {"menu", "tool button", "key F"}) {
            QTest::addRow("%s, answered", door) << QString::fromLatin1(door) << true;
            QTest::addRow("%s, cancelled", door) << QString::fromLatin1(door) << false;
        }
    }

    void flashMarkWaitsForTheAnswer()
    {
        QFETCH(QString, door);
        QFETCH(bool, answered);
        open();
        QAction *flash = m_form->action(Command::Flash);
        QToolButton *flashButton = toolButton(Command::Flash);
        QVERIFY(flashButton);
        std::vector<bool> marksWhileAsked;
        // Runs while the question is open, the one moment at which the marks can be seen
        // undecided. Qt switches a checkable action's mark before it signals the trigger, so
        // without a step that takes it back the mark would be on here.
        m_dialogs->onAskText = [&] {
            marksWhileAsked.push_back(flash->isChecked());
            marksWhileAsked.push_back(flashButton->isChecked());
        };
        // An empty optional stands for a cancelled question. The answer must be queued before the
        // command is given, because the question is asked within it.
        m_dialogs->textAnswers.push_back(answered ? std::optional<QString>(QStringLiteral("31"))
                                                  : std::nullopt);
        if (door == QLatin1String("menu"))
            flash->trigger();
        else if (door == QLatin1String("tool button"))
            flashButton->click();
        else
            type(Qt::Key_F);
        // Exactly two entries also prove that the question came up once; had it been skipped, the
        // vector would be empty.
        QCOMPARE(marksWhileAsked, (std::vector<bool>{false, false}));
        QCOMPARE(m_form->reader().flashing(), answered);
        QCOMPARE(flash->isChecked(), answered);
        QCOMPARE(flashButton->isChecked(), answered);
    }

    // The pop-up menu opens from the keyboard wherever the focus is, so "Show Menu" is in reach
    // of a reader without a mouse. (The desktop test presses the real keys.)
    void popUpMenuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("shiftF10");
        QTest::addColumn<bool>("displayFocused");
        QTest::newRow("Shift+F10, frame panel focused") << true << false;
        QTest::newRow("Shift+F10, display focused") << true << true;
        QTest::newRow("menu key's request, frame panel focused") << false << false;
    }

    void popUpMenuOpensFromTheKeyboard()
    {
        QFETCH(bool, shiftF10);
        QFETCH(bool, displayFocused);
        TForm1 &form = open();
        form.action(Command::HideMenu)->trigger();
        QWidget *focus =
            displayFocused ? static_cast<QWidget *>(form.mainDisplay()) : form.backgroundPanel();
        focus->setFocus();
        if (shiftF10) {
            type(Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // A desktop turns the menu key into this event; the test sends it directly, with the
            // keyboard as its reason, so it does not depend on how the platform maps that key.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                      focus->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(focus, &request);
        }
        QTRY_VERIFY(form.popupMenu()->isVisible());
        form.popupMenu()->close();
    }

    void toolBarNextStopsFlash()
    {
        open();
        startFlash();
        QToolButton *nextButton = toolButton(Command::Next);
        QVERIFY(nextButton);
        nextButton->click();
        QVERIFY(!m_form->reader().flashing());
    }

    void flashTicksOnARealTimer()
    {
        open();
        m_dialogs->textAnswers.push_back(QStringLiteral("1"));
        m_form->action(Command::Flash)->trigger();
        // Set after Flash has started its timer, so that the first tick comes within milliseconds
        // and not at the usual pace.
        m_form->pacingTimer()->setInterval(5);
        // Home does not end flash mode and gives a known verse; a tick has then happened once
        // another reference is shown.
        type(Qt::Key_Home);
        QTRY_VERIFY_WITH_TIMEOUT(shownReference() != "I,1", 5000);
        QVERIFY(m_form->reader().flashing());
        // The 5 is gone: the interval now follows the text on show. At the speed of 1 answered
        // above, it equals the number of characters, so 80 characters would stay for 80
        // milliseconds.
        QCOMPARE(m_form->pacingTimer()->interval(), m_form->display().textLength());
    }

    void selectVerseAsksAndJumps()
    {
        open();
        // Chapters may be typed in small letters and the verse in hexadecimal after a dollar sign:
        // iii is III and $A is 10.
        m_dialogs->textAnswers.push_back(QStringLiteral("iii,$A"));
        type(Qt::Key_S);
        QCOMPARE(m_dialogs->questions.value(0), QStringLiteral("Select Verse|Verse|I,1"));
        QCOMPARE(shownReference(), std::string("III,10"));
    }

    // An answer that names no verse stops Select Verse without a word: no window opens, and the
    // verse on show stays.
    void selectVerseRefusesWithoutAWord_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no such chapter") << QStringLiteral("vi,5");
        QTest::newRow("verse past the end") << QStringLiteral("i,66");
        QTest::newRow("verse 0") << QStringLiteral("i,0");
        QTest::newRow("no comma") << QStringLiteral("iii 7");
    }

    void selectVerseRefusesWithoutAWord()
    {
        QFETCH(QString, answer);
        TForm1 &form = open();
        // Starts from the last verse, so a refused answer that fell back to the first verse would
        // be noticed.
        type(Qt::Key_End);
        const QWidgetList before = QApplication::topLevelWidgets();
        m_dialogs->textAnswers.push_back(answer);
        type(Qt::Key_S);
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(shownReference(), std::string("V,65"));
        QVERIFY(m_dialogs->messages.empty());
        QVERIFY(m_dialogs->modalShown.empty());
        // A window passes if it is the form, is hidden or was there before the question; anything
        // else would be a message to the reader.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(widget == &form || !widget->isVisible() || before.contains(widget),
                     qPrintable(widget->metaObject()->className()));
        type(Qt::Key_N);
        QCOMPARE(shownReference(), std::string("I,1"));
    }

    void shortcutsWorkWithTheMenuBarHidden()
    {
        TForm1 &form = open();
        // In Qt a shortcut works while a widget holding its action is visible. N is on the tool
        // bar too, but Save has no button there, so Ctrl+S shows whether the commands stay
        // reachable with the menu bar gone.
        form.action(Command::HideMenu)->trigger();
        QVERIFY(!form.menuBar()->isVisible());
        type(Qt::Key_Home);
        type(Qt::Key_N);
        QCOMPARE(shownReference(), std::string("I,2"));
        type(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_dialogs->saveDialogs, 1);
    }

    // A mark shows what the window does, not how often its entry was clicked.
    void barMarksFollowWhatTheWindowShows_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("stay on top") << int(Command::StayOnTop);
        QTest::newRow("tool bar") << int(Command::ToolBar);
        QTest::newRow("status bar") << int(Command::StatusBar);
    }

    void barMarksFollowWhatTheWindowShows()
    {
        QFETCH(int, command);
        TForm1 &form = open();
        const auto id = Command(command);
        // isVisibleTo asks whether the bar would show within the window, so the answer does not
        // hang on the window itself being on screen.
        const auto shown = [&] {
            switch (id) {
            case Command::StayOnTop:
                return form.stayOnTop();
            case Command::ToolBar:
                return form.toolBar()->isVisibleTo(&form);
            default:
                return form.statusBar()->isVisibleTo(&form);
            }
        };
        for (const bool expected : {false, true, false}) {
            form.action(id)->trigger();
            QCOMPARE(shown(), expected);
            QCOMPARE(form.action(id)->isChecked(), expected);
        }
    }

    void showMenuBringsTheMenuBarBack()
    {
        TForm1 &form = open();
        QVERIFY(form.action(Command::ShowMenu)->isChecked());
        form.action(Command::HideMenu)->trigger();
        QVERIFY(!form.menuBar()->isVisible());
        QVERIFY(form.action(Command::HideMenu)->isChecked());
        QVERIFY(!form.action(Command::ShowMenu)->isChecked());
        form.action(Command::ShowMenu)->trigger();
        QVERIFY(form.menuBar()->isVisible());
        QVERIFY(!form.action(Command::HideMenu)->isChecked());
        QVERIFY(form.action(Command::ShowMenu)->isChecked());
        // The system command switches the bar: with it visible, as here, the call hides it. True
        // means the command was taken; the number below is not its own and is answered with false.
        QVERIFY(form.WMSysCommand(TForm1::showMenuCommand));
        QVERIFY(!form.menuBar()->isVisible());
        QVERIFY(!form.WMSysCommand(61536));
        const auto entries = form.popupMenu()->actions();
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries.at(2)->isSeparator());
        QCOMPARE(entries.at(3)->text(), QStringLiteral("Show Menu"));
    }

    void aFocusedDisplayGetsTheKeyOnceThenLosesTheFocus()
    {
        TForm1 &form = open();
        form.mainDisplay()->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.mainDisplay());
        type(Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), form.backgroundPanel());
        QCOMPARE(shownReference(), std::string("I,1"));
        // Home gives I,1 however often it is handled, so Page Down follows as a sharper check, now
        // with the panel focused: handled twice, it would show I,3.
        type(Qt::Key_PageDown);
        QCOMPARE(shownReference(), std::string("I,2"));
    }

    void typingInTheFindDialogFiresNoShortcut()
    {
        TForm1 &form = open();
        // Opening Find shows the whole book, 338 lines, which the later check relies on: Next or
        // Random would put a single verse in its place.
        type(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(form.display().lines().size(), std::size_t{338});
        FindDialog *dialog = form.findDialog();
        QVERIFY(dialog->isVisible());
        // Focus inside a window counts only while that window is active, so the dialog is made
        // active by hand before the edit field gets the focus.
        QApplication::setActiveWindow(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("findWhat"));
        QVERIFY(edit);
        edit->setFocus();
        // n, f and r are the shortcuts of Next, Flash and Random, letters a reader may well type
        // into a search text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nfr"));
        QCOMPARE(edit->text(), QStringLiteral("nfr"));
        QCOMPARE(form.display().lines().size(), std::size_t{338});
        QVERIFY(!form.reader().flashing());
        QVERIFY(m_dialogs->questions.isEmpty());
    }

    void menusHoldTheirEntries()
    {
        TForm1 &form = open();
        const QList<QAction *> menus = form.menuBar()->actions();
        QStringList captions;
        for (const QAction *menu : menus)
            captions << menu->text();
        QCOMPARE(captions,
                 (QStringList{"&File", "&Edit", "&Search", "&Verse", "&Options", "&Help"}));
        QCOMPARE(form.action(Command::Next)->shortcut(), QKeySequence(Qt::Key_N));
        QCOMPARE(form.action(Command::Save)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QStringList buttons;
        for (QAction *action : form.toolBar()->actions())
            buttons << qobject_cast<QToolButton *>(form.toolBar()->widgetForAction(action))->text();
        QCOMPARE(buttons, (QStringList{"Prev", "Next", "Select", "Random", "Flash"}));
        form.action(Command::Comment)->trigger(); // does nothing
        QVERIFY(m_dialogs->messages.empty());
    }

    void eachCommandIsOneActionOnEverySurface()
    {
        TForm1 &form = open();
        for (const CommandDecl &decl : commandTable()) {
            // Actions carry the declared name as object name, so a second action for the same
            // command, say one made for the tool bar, would be found here as a second match.
            const auto named = form.findChildren<QAction *>(QString::fromUtf8(decl.name));
            QCOMPARE(named.size(), 1);
            QCOMPARE(named.first(), form.action(decl.id));
        }

        // Both lists are laid flat, a submenu being replaced by its entries at the place where it
        // stands. The comparison is of pointers and in order, so a look-alike action or a moved
        // entry fails.
        QList<QAction *> menuEntries;
        for (const QAction *menu : form.menuBar()->actions()) {
            for (QAction *entry : menu->menu()->actions())
                menuEntries << (entry->menu() ? entry->menu()->actions() : QList{entry});
        }
        QList<QAction *> menuCommands;
        for (const MenuDecl &menu : menuBarLayout()) {
            for (const MenuEntry &entry : menu.entries) {
                if (const auto *id = std::get_if<Command>(&entry)) {
                    menuCommands << form.action(*id);
                    continue;
                }
                for (const Command id : std::get<SubmenuDecl>(entry).items)
                    menuCommands << form.action(id);
            }
        }
        QCOMPARE(menuEntries, menuCommands);

        QList<QAction *> toolCommands;
        for (const ToolButtonDecl &button : toolBarLayout())
            toolCommands << form.action(button.id);
        QCOMPARE(form.toolBar()->actions(), toolCommands);

        const QList<QAction *> popupEntries = form.popupMenu()->actions();
        // Checked before the loop, which uses one index for both lists and would run past the end
        // of a shorter layout.
        QCOMPARE(popupEntries.size(), qsizetype(popupMenuLayout().size()));
        for (qsizetype i = 0; i < popupEntries.size(); ++i) {
            // An empty optional in the layout stands for a separator line.
            const auto &id = popupMenuLayout()[std::size_t(i)];
            QVERIFY(id ? popupEntries[i] == form.action(*id) : popupEntries[i]->isSeparator());
        }
    }

    // Start-up builds nothing the first verse does not need: no dialog before it is asked for, no
    // printer before the first print, and one icon, the application's, for the window system.
    void startUpBuildsNothingUnseen()
    {
        TForm1 &form = open();
        // The children are searched, since a look-up among them cannot itself bring a dialog into
        // being.
        QVERIFY(form.findChildren<FindDialog *>().isEmpty());
        QVERIFY(form.findChildren<TAboutBox *>().isEmpty());
        QVERIFY(!form.printer());
        QVERIFY(!QApplication::windowIcon().isNull());
        // Equal cache keys mean the window shares the application's icon and holds no second one
        // of its own.
        QCOMPARE(form.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

        type(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(form.findChildren<FindDialog *>().size(), 1);
        QVERIFY(form.findDialog()->isVisible());
    }

    void aboutBoxHasItsLayout()
    {
        TForm1 &form = open();
        TAboutBox *about = form.aboutBox();
        QCOMPARE(about->size(), QSize(318, 219));
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->okButton()->geometry(), QRect(219, 68, 75, 25));
        QVERIFY(about->okButton()->isDefault());
        QCOMPARE(about->picture()->geometry(), QRect(10, 10, 127, 199));
        QCOMPARE(TAboutBox::productName(), QStringLiteral("Quorvel for Linux"));
        form.action(Command::About)->trigger();
        QCOMPARE(m_dialogs->modalShown.size(), std::size_t{1});
    }

    // What the About box says, the version being the one the build is made for.
    void aboutBoxSaysWhatItIs_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("product") << QStringLiteral("ProductName")
                                 << QStringLiteral("Quorvel for Linux");
        QTest::newRow("version") << QStringLiteral("Version")
                                 << QStringLiteral("Version " QUORVEL_PROJECT_VERSION);
        QTest::newRow("credit") << QStringLiteral("Comments")
                                << QStringLiteral("The verses of Vashendral, one at a time, in "
                                                  "the reader's own light.");
        QTest::newRow("copyright") << QStringLiteral("Copyright")
                                   << QStringLiteral("Copyright (c) 2026 the makers of Quorvel");
        QTest::newRow("web address")
            << QStringLiteral("WebAddress") << QStringLiteral("https://quorvel.example.org/");
    }

    void aboutBoxSaysWhatItIs()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        const TAboutBox about;
        const auto *shown = about.findChild<QLabel *>(label);
        QVERIFY2(shown, qPrintable(label));
        QCOMPARE(shown->text(), text);
        // isVisibleTo is used because the box is never shown here; it tells whether the label
        // would appear with it.
        QVERIFY(shown->isVisibleTo(&about));
    }

    void aboutBoxClosesOnPictureClickAndOnEnter()
    {
        TAboutBox about;
        // exec does not return until the box closes, so the click is put in the queue first and
        // delivered by the box's own event loop.
        QTimer::singleShot(0, &about, [&] { QTest::mouseClick(about.picture(), Qt::LeftButton); });
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, &about, [&] {
            // Where the box is not the active window, no widget may have the focus; the key then
            // goes to the box itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about,
                            Qt::Key_Return);
        });
        QCOMPARE(about.exec(), int(QDialog::Accepted));
    }

    void flashKeepsRunningBehindTheAboutBox()
    {
        TForm1 &form = open();
        startFlash();
        bool flashingWhileShown = false;
        // Read while the box is up, since a flash mode stopped and restarted around it would look
        // the same afterwards.
        m_dialogs->onShowModal = [&](QWidget *) { flashingWhileShown = form.reader().flashing(); };
        form.action(Command::About)->trigger();
        QVERIFY(flashingWhileShown);
        QVERIFY(form.reader().flashing());
    }
    void refusedSaveOnCloseIsShownAndTheProgramStillEnds_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("write-protected settings file") << QStringLiteral("protected");
        QTest::newRow("settings path taken by a folder") << QStringLiteral("folder");
    }

    void refusedSaveOnCloseIsShownAndTheProgramStillEnds()
    {
        QFETCH(QString, cause);
        // A comment line, CR LF endings and a size other than the default: if the file were
        // rewritten in spite of its protection, the bytes compared at the end would differ.
        const QByteArray before("[Quorvel]\r\nFont Size=20\r\n; kept as it is\r\n");
        if (cause == QStringLiteral("protected")) {
            writeSettings(before);
            QVERIFY(QFile::setPermissions(settingsPath(),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            QVERIFY(QDir().mkpath(settingsPath()));
        }
        open();
        // The application's own loop ends once the window has closed, message or not.
        QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
        // exec returns 0 after the last window has closed. A message that kept the program alive
        // would leave the test waiting in this call.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_dialogs->messages.size(), std::size_t{1});
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Unable to write to ") +
                                                  QFileInfo(settingsPath()).absoluteFilePath());
        // Reading for all three is 0x4000 + 0x0040 + 0x0004 = 0x4044. A changed bit, such as
        // 0x2000 for the owner's writing, would mean that the save had lifted the protection.
        if (cause == QStringLiteral("protected")) {
            // The owner, group and other bits; the "user" bits say what this process may do.
            QCOMPARE(QFileInfo(settingsPath()).permissions() & 0x7077,
                     QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::WriteOwner);
            QCOMPARE(readSettings(), before);
        } else {
            QVERIFY(QFileInfo(settingsPath()).isDir());
        }
    }

    void menuTreeFollowsTheDesign_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("entries");
        // caption | shortcut | check mark at start ("on", "off", or none for a plain entry);
        // a caption ending in " >" opens a submenu.
        QTest::newRow("the menu bar")
            << QString()
            << QStringList{"&File >", "&Edit >", "&Search >", "&Verse >", "&Options >", "&Help >"};
        // Two bars with nothing between or after them mean neither shortcut nor mark, as for
        // Print; Save has a shortcut and no mark, so it ends in one bar.
        QTest::newRow("File") << QStringLiteral("&File")
                              << QStringList{"&Print...||", "&Save|Ctrl+S|", "E&xit||"};
        QTest::newRow("Edit") << QStringLiteral("&Edit")
                              << QStringList{"Select &All||", "&Copy|Ctrl+C|"};
        QTest::newRow("Search") << QStringLiteral("&Search") << QStringList{"&Find...|Ctrl+F|"};
        QTest::newRow("Verse") << QStringLiteral("&Verse")
                               << QStringList{"&Next|N|",   "&Previous|P|", "&Selected|S|",
                                              "&Random|R|", "&Flash|F|off", "&All|A|"};
        QTest::newRow("Options") << QStringLiteral("&Options")
                                 << QStringList{"&Color >",     "&Font...||",     "Stay on top||on",
                                                "Tool Bar||on", "Status Bar||on", "Hide menu||off"};
        QTest::newRow("Options, Color")
            << QStringLiteral("&Options/&Color")
            << QStringList{"&Text...||", "&Background...||", "&Default||"};
        QTest::newRow("Help") << QStringLiteral("&Help")
                              << QStringList{"The &Comment||", "&About||", "&Read me||",
                                             "&Online resouces... >"};
        QTest::newRow("Help, Online resources")
            << QStringLiteral("&Help/&Online resouces...")
            << QStringList{"Kestrane||", "Brisolet||", "Umbrawen||"};
    }

    void menuTreeFollowsTheDesign()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        TForm1 &form = open();
        QList<QAction *> actions = form.menuBar()->actions();
        if (!menu.isEmpty()) {
            QMenu *found = menuAt(menu);
            QVERIFY2(found, qPrintable(menu));
            actions = found->actions();
        }
        QStringList shown;
        for (const QAction *action : actions) {
            if (action->menu()) {
                shown << action->text() + QStringLiteral(" >");
                continue;
            }
            const QString check = !action->isCheckable() ? QString()
                                  : action->isChecked()  ? QStringLiteral("on")
                                                         : QStringLiteral("off");
            // The caption is shown before a tab, the key after it.
            const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
            // The menu text carries the key in the user's own notation, so it is compared with
            // NativeText. The rows use the portable form, which stays the same in other languages.
            // An entry without a tab gives an empty key, and an empty shortcut matches it.
            const QString key = action->text().section(QLatin1Char('\t'), 1);
            QCOMPARE(key, action->shortcut().toString(QKeySequence::NativeText));
            shown << caption + QLatin1Char('|') + action->shortcut().toString() + QLatin1Char('|') +
                         check;
        }
        QCOMPARE(shown, entries);
    }

    void whichCommandsStopFlash_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("stops");
        // The three helpers differ in the door. A row for keys gets the command -1, a value the
        // test does not use there, and the other rows get an empty key list.
        const auto menu = [](const char *name, Command id, bool stops) {
            QTest::newRow(name) << QStringLiteral("menu") << int(id) << QList<int>{} << stops;
        };
        const auto tool = [](const char *name, Command id, bool stops) {
            QTest::newRow(name) << QStringLiteral("tool") << int(id) << QList<int>{} << stops;
        };
        const auto keys = [](const char *name, QList<int> typed, bool stops) {
            QTest::newRow(name) << QStringLiteral("keys") << -1 << typed << stops;
        };
        menu("Print, cancelled", Command::Print, false);
        menu("Save, cancelled", Command::Save, false);
        menu("Exit", Command::Exit, false);
        menu("Select All", Command::SelectAll, false);
        menu("Copy", Command::Copy, false);
        menu("Find", Command::Find, false);
        menu("Next from the menu", Command::Next, true);
        menu("Previous", Command::Previous, true);
        // Cancelled, and flash ends all the same: for Selected and the two colour questions the
        // answer does not matter, while a cancelled Print, Save or Font leaves it running.
        menu("Selected, cancelled", Command::Selected, true);
        menu("Random", Command::Random, true);
        menu("Flash again", Command::Flash, true);
        menu("All", Command::All, false);
        menu("Text colour, cancelled", Command::TextColor, true);
        menu("Background colour, cancelled", Command::BackgroundColor, true);
        menu("Default colours", Command::DefaultColors, false);
        menu("Font, cancelled", Command::Font, false);
        menu("Stay on top", Command::StayOnTop, false);
        menu("Tool Bar", Command::ToolBar, false);
        menu("Status Bar", Command::StatusBar, false);
        menu("Hide menu", Command::HideMenu, false);
        menu("The Comment", Command::Comment, false);
        menu("About", Command::About, false);
        menu("Read me", Command::ReadMe, false);
        menu("Kestrane", Command::Kestrane, false);
        menu("Brisolet", Command::Brisolet, false);
        menu("Umbrawen", Command::Umbrawen, false);
        menu("Show Menu", Command::ShowMenu, false);
        tool("Prev button", Command::Previous, true);
        tool("Next button", Command::Next, true);
        tool("Select button, cancelled", Command::Selected, true);
        tool("Random button", Command::Random, true);
        tool("Flash button", Command::Flash, true);
        // The step forward by Enter, Space or Page Down leaves flash mode on, the step back by
        // Page Up ends it. The letters N, R and A behave as the commands they are shortcuts of.
        keys("Enter", {Qt::Key_Return}, false);
        keys("Space", {Qt::Key_Space}, false);
        keys("Page Down", {Qt::Key_PageDown}, false);
        keys("Page Up", {Qt::Key_PageUp}, true);
        keys("Home", {Qt::Key_Home}, false);
        keys("End", {Qt::Key_End}, false);
        keys("three-key jump", {Qt::Key_3, Qt::Key_0, Qt::Key_7}, false);
        keys("N, the shortcut of Next", {Qt::Key_N}, true);
        keys("R, the shortcut of Random", {Qt::Key_R}, true);
        keys("A, the shortcut of All", {Qt::Key_A}, false);
    }

    void whichCommandsStopFlash()
    {
        QFETCH(QString, door);
        QFETCH(int, command);
        QFETCH(QList<int>, keys);
        QFETCH(bool, stops);
        open();
        startFlash();
        const auto id = static_cast<Command>(command);
        if (door == QStringLiteral("menu"))
            m_form->action(id)->trigger();
        else if (door == QStringLiteral("tool"))
            toolButton(id)->click();
        // Empty for rows that came through a menu or button, so nothing is typed there.
        for (const int key : keys)
            type(static_cast<Qt::Key>(key));
        // Flash mode shows in three places, reader, timer and mark, and they must agree; a stopped
        // reader with a running timer would be a half-ended mode.
        QCOMPARE(m_form->reader().flashing(), !stops);
        QCOMPARE(m_form->pacingTimer()->isActive(), !stops);
        QCOMPARE(m_form->action(Command::Flash)->isChecked(), !stops);
    }

    void toolBarButtonsAndHints_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("command");
        QTest::newRow("Prev steps back") << 0 << QStringLiteral("Prev") << int(Command::Previous);
        QTest::newRow("Next steps on") << 1 << QStringLiteral("Next") << int(Command::Next);
        QTest::newRow("Select asks for a verse")
            << 2 << QStringLiteral("Select") << int(Command::Selected);
        QTest::newRow("Random") << 3 << QStringLiteral("Random") << int(Command::Random);
        QTest::newRow("Flash") << 4 << QStringLiteral("Flash") << int(Command::Flash);
    }

    void toolBarButtonsAndHints()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(int, command);
        TForm1 &form = open();
        const QList<QAction *> buttons = form.toolBar()->actions();
        QCOMPARE(buttons.size(), 5);
        QAction *button = buttons.at(index);
        QCOMPARE(button, form.action(static_cast<Command>(command)));
        // One action has two captions: text for the menu, such as "&Previous", and iconText for
        // the button, "Prev".
        QCOMPARE(button->iconText(), caption);
        QCOMPARE(button->toolTip(), caption);
    }

    void toolBarHasNoHandleAndStaysAtTheTop()
    {
        TForm1 &form = open();
        QToolBar *bar = form.toolBar();
        QVERIFY(!bar->isMovable());
        QVERIFY(!bar->isFloatable());
        QCOMPARE(bar->allowedAreas(), Qt::ToolBarAreas(Qt::TopToolBarArea));
        QCOMPARE(form.toolBarArea(bar), Qt::TopToolBarArea);
        // A drag handle would come before the first button.
        const QWidget *first = bar->widgetForAction(bar->actions().constFirst());
        QVERIFY(first);
        // With a handle in front, the first button could not start before the handle's own width.
        QVERIFY2(first->x() < bar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent),
                 qPrintable(QString::number(first->x())));
        // No border: the bar's empty end is one colour up to its edges.
        const QImage image = bar->grab().toImage();
        // Two pixels in from the right edge, beyond the last button, where the bar's own
        // background shows.
        const int x = image.width() - 2;
        const QRgb inside = image.pixel(x, image.height() / 2);
        // The middle of that column is compared with its top two and bottom two rows: in a bar 30
        // high, 0, 1, 28 and 29 against 15.
        for (const int y : {0, 1, image.height() - 2, image.height() - 1})
            QCOMPARE(image.pixel(x, y), inside);
    }

    void aboutBoxIsCentredOnTheScreen()
    {
        TForm1 &form = open();
        TAboutBox *about = form.aboutBox();
        about->show();
        // The frame and its position are settled once the window system has shown the box, so
        // nothing is measured before.
        QVERIFY(QTest::qWaitForWindowExposed(about));
        const QPoint screenCentre = about->screen()->geometry().center();
        const QPoint centre = about->frameGeometry().center();
        // The centre of an even size falls between two pixels and is rounded, so the two centres
        // may differ by one. manhattanLength adds both directions: one pixel off across and one
        // down makes 2 and fails.
        QVERIFY2((centre - screenCentre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("(%1,%2)").arg(centre.x()).arg(centre.y())));
        about->close();
    }

    void titleComesFromTheExecutableName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("title");
        QTest::newRow("small letters get a capital") << "quorvel"
                                                     << "Quorvel";
        QTest::newRow("capitals become small after the first") << "QUORVEL"
                                                               << "Quorvel";
        QTest::newRow("mixed case") << "qUoRvEl-Reader"
                                    << "Quorvel-reader";
        QTest::newRow("one letter") << "q"
                                    << "Q";
        // Without a name there is no letter to raise, and a fixed title is returned instead.
        QTest::newRow("no name at all") << ""
                                        << "Quorvel";
    }

    void titleComesFromTheExecutableName()
    {
        QFETCH(QString, executable);
        QFETCH(QString, title);
        QCOMPARE(TForm1::titleFromExecutableName(executable), title);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

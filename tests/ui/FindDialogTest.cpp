// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using quorvel::FindDialog;

// Drives a FindDialog with simulated keys and clicks and checks what comes out of its findNext
// signal, its getters and its widgets' states. Qt Test calls init before and cleanup after each
// test function and each data row, so no text, option or focus carries over between cases. Tests
// that type call showDialog first, since their keys go to whatever widget has the focus. Widgets
// are found by object name, so renaming one in the dialog breaks the lookups here.
class FindDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksLikeAForwardOnlyFindDialog();
    void findNextIsEnabledOnlyWithText();
    void findNextReportsTextAndOptions_data();
    void findNextReportsTextAndOptions();
    void enterInTheTextIsIgnoredWhileEmpty();
    void cancelHidesAndReopeningSelectsThePreviousText();
    void typingNeverFiresTheMainWindowsShortcuts();

private:
    // The lookup searches the dialog's children at all depths and gives null when no line edit has
    // this name.
    QLineEdit *findWhat() const
    {
        return m_dialog->findChild<QLineEdit *>(QStringLiteral("findWhat"));
    }
    QPushButton *button(const char *name) const
    {
        return m_dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    QCheckBox *checkBox(const char *name) const
    {
        return m_dialog->findChild<QCheckBox *>(QLatin1String(name));
    }
    // Activation and focus arrive through the event loop, so both are waited for; keys sent
    // earlier could reach no widget or the wrong one.
    void showDialog()
    {
        m_dialog->showAndRaise();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        QTRY_COMPARE(QApplication::focusWidget(), findWhat());
    }

    QMainWindow *m_window = nullptr;
    FindDialog *m_dialog = nullptr;
    // Carries the bare letter N as its shortcut, so a typed n that leaks out of the dialog shows
    // up as a trigger.
    QAction *m_nextVerse = nullptr;
};

void FindDialogTest::init()
{
    m_window = new QMainWindow;
    auto *display = new QTextEdit(m_window);
    // An editable text widget would claim the letter N as input, and the shortcut could then not
    // fire from the main window.
    display->setReadOnly(true);
    m_window->setCentralWidget(display);
    m_nextVerse = new QAction(QStringLiteral("&Next"), m_window);
    m_nextVerse->setShortcut(QKeySequence(Qt::Key_N));
    m_nextVerse->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action is added to a widget; having the window as parent is
    // not enough.
    m_window->addAction(m_nextVerse);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_dialog = new FindDialog(m_window);
}

void FindDialogTest::cleanup()
{
    // The window takes its children with it, so the pointers are only cleared afterwards, not
    // deleted one by one.
    delete m_window;
    m_window = nullptr;
    m_dialog = nullptr;
}

void FindDialogTest::looksLikeAForwardOnlyFindDialog()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Find"));
    QVERIFY(m_dialog->isWindow());
    QVERIFY(!m_dialog->isModal());
    QVERIFY(findWhat());
    QVERIFY(checkBox("wholeWord"));
    QVERIFY(checkBox("matchCase"));
    // Being the default button is what lets Enter in the text field press it.
    QVERIFY(button("findNextButton")->isDefault());
    QVERIFY(button("cancelButton"));
    // Radio buttons would mean a choice of direction.
    QVERIFY(m_dialog->findChildren<QRadioButton *>().isEmpty());
}

void FindDialogTest::findNextIsEnabledOnlyWithText()
{
    showDialog();
    QPushButton *findNext = button("findNextButton");
    QVERIFY(!findNext->isEnabled());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ri"));
    QVERIFY(findNext->isEnabled());
    // Two letters were typed, so two backspaces bring the field back to empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QVERIFY(!findNext->isEnabled());
}

void FindDialogTest::findNextReportsTextAndOptions_data()
{
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("byEnter");

    QTest::newRow("plain search by the button") << false << false << false;
    QTest::newRow("whole word only") << true << false << false;
    QTest::newRow("match case only") << false << true << false;
    QTest::newRow("both options by Enter in the text") << true << true << true;
}

void FindDialogTest::findNextReportsTextAndOptions()
{
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(bool, byEnter);

    showDialog();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("the river"));
    checkBox("wholeWord")->setChecked(wholeWord);
    checkBox("matchCase")->setChecked(matchCase);
    QCOMPARE(m_dialog->wholeWord(), wholeWord);
    QCOMPARE(m_dialog->matchCase(), matchCase);

    // Attached after the text and options are set, so it counts only what the presses below send.
    QSignalSpy spy(m_dialog, &FindDialog::findNext);
    // The second press shows that a search can be repeated from the same open dialog: two presses
    // must give two signals with equal arguments.
    for (int press = 0; press < 2; ++press) {
        if (byEnter)
            QTest::keyClick(findWhat(), Qt::Key_Return);
        else
            QTest::mouseClick(button("findNextButton"), Qt::LeftButton);
    }

    QCOMPARE(spy.count(), 2);
    for (const QList<QVariant> &arguments : spy) {
        QCOMPARE(arguments.at(0).toString(), QStringLiteral("the river"));
        QCOMPARE(arguments.at(1).toBool(), wholeWord);
        QCOMPARE(arguments.at(2).toBool(), matchCase);
    }
    QVERIFY(m_dialog->isVisible());
}

void FindDialogTest::enterInTheTextIsIgnoredWhileEmpty()
{
    showDialog();
    QSignalSpy spy(m_dialog, &FindDialog::findNext);
    QTest::keyClick(findWhat(), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_dialog->isVisible());
}

void FindDialogTest::cancelHidesAndReopeningSelectsThePreviousText()
{
    showDialog();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lamp"));
    QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());

    showDialog();
    QCOMPARE(m_dialog->text(), QStringLiteral("lamp"));
    QTRY_COMPARE(findWhat()->selectedText(), QStringLiteral("lamp"));
    QVERIFY(button("findNextButton")->isEnabled());

    // Typing replaces the selected text, giving "noon"; with nothing selected, the letters would
    // join "lamp" instead.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("noon"));
    QCOMPARE(m_dialog->text(), QStringLiteral("noon"));

    // Clearing the text from code must disable the button just as backspacing does.
    m_dialog->setText(QString());
    QVERIFY(!button("findNextButton")->isEnabled());
}

void FindDialogTest::typingNeverFiresTheMainWindowsShortcuts()
{
    QSignalSpy triggered(m_nextVerse, &QAction::triggered);
    showDialog();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("n N nn"));
    QCOMPARE(m_dialog->text(), QStringLiteral("n N nn"));
    // A check box does not take letters itself, so only the window boundary stops the key here.
    checkBox("matchCase")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    QCOMPARE(triggered.count(), 0);

    // The same key in the main window does reach the command, so the check above means something.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_COMPARE(QApplication::focusWidget(), m_window->centralWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    // The spy has counted since before the dialog opened, so exactly one trigger means that only
    // this last key got through.
    QCOMPARE(triggered.count(), 1);
}

QTEST_MAIN(FindDialogTest)
#include "FindDialogTest.moc"

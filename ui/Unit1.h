// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the display in its frame panel, the bars, the commands and the key handler.
// Every rule of reading lives in the core's Reader; the handlers here say who asked and call it.
#pragma once

#include "Adapters.h"
#include "Commands.h"
#include "Dialogs.h"
#include "KeyCodes.h"
#include "Look.h"
#include "QtDisplay.h"
#include "Reader.h"
#include "Settings.h"

#include <QMainWindow>
#include <map>
#include <memory>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QPrinter;
class QTextEdit;
class QTimer;
class QToolBar;

namespace quorvel {

class FindDialog;
class QtAnnouncer;
class TAboutBox;
class WindowPlacement;

class TForm1 final : public QMainWindow
{
    Q_OBJECT

public:
    // The identifier of the pop-up menu's "Show Menu" entry, as a system command.
    static constexpr int showMenuCommand = 1000;

    // settingsPath: the settings file to load now and save when the window closes.
    // dialogs: where the standard dialogs come from; tests pass their own.
    TForm1(std::string settingsPath, Dialogs &dialogs, QWidget *parent = nullptr);
    ~TForm1() override;

    // Command handlers.
    void Print1Click(Sender sender);
    void Save1Click(Sender sender);
    void Exit1Click(Sender sender);
    void Selectall1Click(Sender sender);
    void Copy1Click(Sender sender);
    void Find1Click(Sender sender);
    void Next1Click(Sender sender);
    void Previous1Click(Sender sender);
    void Selected1Click(Sender sender);
    void Random1Click(Sender sender);
    void Flash1Click(Sender sender);
    void All1Click(Sender sender);
    void Text1Click(Sender sender);
    void Background1Click(Sender sender);
    void Default1Click(Sender sender);
    void Font1Click(Sender sender);
    void Stayontop1Click(Sender sender);
    void Toolbar1Click(Sender sender);
    void StatusBar2Click(Sender sender);
    void HideMenuClick(Sender sender);
    void About1Click(Sender sender);
    void Help2Click(Sender sender);
    void Kestrane1Click(Sender sender);
    void Brisolet1Click(Sender sender);
    void Umbrawen1Click(Sender sender);
    void ShowMenuClick(Sender sender);

    // The system-command handler: runs "Show Menu" and reports whether it took the command.
    bool WMSysCommand(int command);
    // The key handler, given the virtual-key code of every key that is not a shortcut.
    void FormKeyDown(int key);

    // The parts of the window, for the program and its tests.
    Reader &reader() { return *m_reader; }
    QtDisplay &display() { return *m_display; }
    QTextEdit *mainDisplay() const { return m_main; }
    QFrame *backgroundPanel() const { return m_bg; }
    QToolBar *toolBar() const { return m_toolbar; }
    QTimer *pacingTimer() const { return m_timer1; }
    QMenu *popupMenu() const { return m_popupMenu; }
    // The find dialog, made the first time it is wanted: start-up does not need it.
    FindDialog *findDialog();
    QtAnnouncer *announcer() const { return m_announcer; }
    // The About box, made the first time it is wanted: start-up does not need it.
    TAboutBox *aboutBox();
    // The printer chosen in the print dialog; none until the reader first prints.
    QPrinter *printer() const { return m_printer.get(); }
    // The one action of a command, wherever it is placed.
    QAction *action(Command id) const { return m_actions.at(id); }
    bool stayOnTop() const;

    // Where the display's selection is on the screen, in global coordinates.
    QRect shownSelection() const;

    // What the settings file would get if the window closed now.
    Settings gatherSettings() const;
    // Closes the window for a session that ends it (a logout, a signal), where nobody may be
    // there to answer: a failure, a failed save of the settings among them, is told on standard
    // error in place of a notice.
    void endSession();
    // Whether the settings could not be saved when the window closed.
    bool settingsSaveFailed() const { return m_saveFailed; }

    // The application's title: the executable's name, first letter capital, the rest small.
    static QString applicationTitle();
    // The same from a name without its directory and extension.
    static QString titleFromExecutableName(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    QMenu *createPopupMenu() override { return nullptr; }
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void RebuildSystemMenu();
    void Find(const QString &text, bool wholeWord, bool matchCase);

    void buildWidgets();
    void buildCommands();
    void syncCheckMarks();
    // The display's font and background, and the frame panel painted like the background.
    Look currentLook() const;
    void showLook(const Look &look);
    void syncBackgroundPanel();
    void applyStayOnTop(bool on);
    // "Hide menu" and "Show Menu" both turn the menu bar over.
    void toggleMenuBar();
    void applyGeometry(const Settings &settings);
    void openAddress(const char *address);
    void openOnDesktop(const QUrl &url);
    void popUpFromKeyboard();
    // Up and Down scroll the display by a line, with Ctrl by a page.
    void scrollByKey(const QKeyEvent &key);
    // Runs a command; a failure is shown with its message and the window goes on.
    template <class Body> void guarded(Body &&body);

    std::string m_settingsPath;
    Dialogs &m_dialogs;

    QTextEdit *m_main = nullptr;
    QFrame *m_bg = nullptr;
    QToolBar *m_toolbar = nullptr;
    QTimer *m_timer1 = nullptr;
    QMenu *m_popupMenu = nullptr;
    FindDialog *m_findDialog = nullptr;
    QtAnnouncer *m_announcer = nullptr;
    TAboutBox *m_aboutBox = nullptr;
    // Made on the first print: making one loads the print system and asks it for its printers.
    std::unique_ptr<QPrinter> m_printer;

    std::map<Command, QAction *> m_actions;

    std::unique_ptr<QtDisplay> m_display;
    std::unique_ptr<QtPacingTimer> m_pacingTimer;
    std::unique_ptr<QtInputBox> m_inputBox;
    std::unique_ptr<QtMessageBox> m_messageBox;
    // The reading state: position, flash speed, key buffer and the pacing timer's use.
    std::unique_ptr<Reader> m_reader;

    bool m_forwardingKey = false;
    bool m_saved = false;
    bool m_saveFailed = false;
    bool m_sessionEnding = false;
    bool m_stayOnTopAsRead = true;
    WindowPlacement *m_placement = nullptr;
    KeyCodeReader m_keyCodes;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "FindDialog.h"
#include "FrameSettle.h"
#include "KeyCodes.h"
#include "Look.h"
#include "MenuAccessibility.h"
#include "Pictures.h"
#include "Printing.h"
#include "QtAnnouncer.h"
#include "SessionPlatform.h"
#include "SystemColors.h"
#include "Unit2.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <iostream>

namespace quorvel {

namespace {

// The smallest outer size at which the window still shows a line of text.
constexpr QSize minimumWindowSize(120, 100);

constexpr const char *kestraneAddress = "https://kestrane.example.org/";
constexpr const char *brisoletAddress = "https://brisolet.example.net/";
constexpr const char *umbrawenAddress = "https://umbrawen.example.com/";

using Handler = void (TForm1::*)(Sender sender);

// The handler of each command of the table (Commands.cpp); nullptr: the entry does nothing. A
// command added there without a case here is a compiler warning, and our builds make it an error.
Handler handlerOf(Command id)
{
    switch (id) {
    case Command::Print:
        return &TForm1::Print1Click;
    case Command::Save:
        return &TForm1::Save1Click;
    case Command::Exit:
        return &TForm1::Exit1Click;
    case Command::SelectAll:
        return &TForm1::Selectall1Click;
    case Command::Copy:
        return &TForm1::Copy1Click;
    case Command::Find:
        return &TForm1::Find1Click;
    case Command::Next:
        return &TForm1::Next1Click;
    case Command::Previous:
        return &TForm1::Previous1Click;
    case Command::Selected:
        return &TForm1::Selected1Click;
    case Command::Random:
        return &TForm1::Random1Click;
    case Command::Flash:
        return &TForm1::Flash1Click;
    case Command::All:
        return &TForm1::All1Click;
    case Command::TextColor:
        return &TForm1::Text1Click;
    case Command::BackgroundColor:
        return &TForm1::Background1Click;
    case Command::DefaultColors:
        return &TForm1::Default1Click;
    case Command::Font:
        return &TForm1::Font1Click;
    case Command::StayOnTop:
        return &TForm1::Stayontop1Click;
    case Command::ToolBar:
        return &TForm1::Toolbar1Click;
    case Command::StatusBar:
        return &TForm1::StatusBar2Click;
    case Command::HideMenu:
        return &TForm1::HideMenuClick;
    case Command::Comment:
        return nullptr;
    case Command::About:
        return &TForm1::About1Click;
    case Command::ReadMe:
        return &TForm1::Help2Click;
    case Command::Kestrane:
        return &TForm1::Kestrane1Click;
    case Command::Brisolet:
        return &TForm1::Brisolet1Click;
    case Command::Umbrawen:
        return &TForm1::Umbrawen1Click;
    case Command::ShowMenu:
        return &TForm1::ShowMenuClick;
    }
    return nullptr;
}

} // namespace

TForm1::TForm1(std::string settingsPath, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_settingsPath(std::move(settingsPath)), m_dialogs(dialogs)
{
    buildWidgets();
    m_display = std::make_unique<QtDisplay>(m_main);
    m_pacingTimer = std::make_unique<QtPacingTimer>(m_timer1);
    m_pacingTimer->setEnabledChangedHandler([this](bool) { syncCheckMarks(); });
    m_inputBox = std::make_unique<QtInputBox>(m_dialogs, this);
    m_messageBox = std::make_unique<QtMessageBox>(m_dialogs);
    m_reader = std::make_unique<Reader>(BookText::compiledIn(), *m_display, *m_pacingTimer,
                                        *m_inputBox, *m_messageBox);
    m_announcer = new QtAnnouncer(this, statusBar(), m_bg);
    m_reader->setAnnouncer(m_announcer);
    buildCommands();

    FormCreate();
    RebuildSystemMenu();

    qApp->installEventFilter(this);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

void TForm1::buildWidgets()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vashendral"));
    // The window shows the application's icon. A second icon of its own would have the window
    // system handed every size of both, and each picture read twice, before the first verse.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(programIcon());
    setMinimumSize(minimumWindowSize);
    setDockNestingEnabled(false);
    m_placement = new WindowPlacement(this);

    menuBar()->setObjectName(QStringLiteral("TBToolbar1"));
    // Both bars stay at the top: the tool bar has no drag handle, no border and cannot float.
    m_toolbar = new QToolBar(tr("Tool Bar"), this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    m_bg = new QFrame(this);
    m_bg->setObjectName(QStringLiteral("bg"));
    m_bg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_bg->setLineWidth(2);
    m_bg->setAutoFillBackground(true);
    m_bg->setFocusPolicy(Qt::StrongFocus);

    m_main = new QTextEdit(m_bg);
    m_main->setObjectName(QStringLiteral("main"));
    m_main->setReadOnly(true);
    m_main->setFrameShape(QFrame::NoFrame);
    m_main->setLineWrapMode(QTextEdit::WidgetWidth);
    m_main->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_main->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_main->setContextMenuPolicy(Qt::CustomContextMenu);
    m_main->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_main->setAccessibleName(QStringLiteral("Verses"));
    m_main->setAccessibleDescription(QStringLiteral("The verse on show, or the whole book"));

    auto *layout = new QVBoxLayout(m_bg);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_main);
    setCentralWidget(m_bg);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    // Flash mode paces verses to the millisecond; a coarse timer may be late by 5 per cent.
    m_timer1->setTimerType(Qt::PreciseTimer);

    m_bg->setFocus();
}

void TForm1::buildCommands()
{
    installMenuAccessibility();
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_actions = placeCommands(this, {menuBar(), m_toolbar, m_popupMenu}, [this](Command id) {
        const Handler handler = handlerOf(id);
        if (!handler)
            return;
        // A checkable action turns its own mark over when triggered, before the command has
        // done anything: the marks show the window's state again while the command runs (a
        // question it asks may still be cancelled) and once it is done.
        syncCheckMarks();
        guarded([&] { (this->*handler)(Sender::Command); });
        syncCheckMarks();
    });
    connect(m_main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popupMenu->popup(m_main->viewport()->mapToGlobal(at)); });
}

template <class Body> void TForm1::guarded(Body &&body)
{
    try {
        body();
    } catch (const std::exception &error) {
        if (m_sessionEnding)
            std::cerr << qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                      << ": " << error.what() << std::endl;
        else
            m_dialogs.message(this, applicationTitle(), QString::fromStdString(error.what()));
    }
}

QString TForm1::applicationTitle()
{
    return titleFromExecutableName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

QString TForm1::titleFromExecutableName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Quorvel");
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void TForm1::FormCreate()
{
    const Settings settings = LoadSettings(m_settingsPath);
    showLook(lookFromSettings(settings));
    applyGeometry(settings);

    m_stayOnTopAsRead = settings.stayOnTop;
    // Where the window system keeps no window above others, the mark stays clear and the entry
    // disabled rather than promise what nothing does; the saved choice is written back as read.
    setWindowFlag(Qt::WindowStaysOnTopHint, settings.stayOnTop && windowSystemKeepsWindowsOnTop());
    if (const auto found = m_actions.find(Command::StayOnTop); found != m_actions.end())
        found->second->setEnabled(windowSystemKeepsWindowsOnTop());
    m_toolbar->setVisible(settings.toolBar);
    statusBar()->setVisible(settings.statusBar);

    seedRandomGenerator();
    Random1Click(Sender::Window);
    m_display->setSelStart(0);
    syncCheckMarks();
}

void TForm1::applyGeometry(const Settings &settings)
{
    // The settings hold the outer frame, title bar and borders included.
    m_placement->restore(saneOuterRect(settings.left, settings.top, settings.width, settings.height,
                                       minimumWindowSize));
}

Settings TForm1::gatherSettings() const
{
    Settings settings;
    storeLook(settings, currentLook());
    const QRect frame = m_placement->normalOuterGeometry();
    settings.height = frame.height();
    settings.width = frame.width();
    settings.top = frame.top();
    settings.left = frame.left();
    settings.stayOnTop = windowSystemKeepsWindowsOnTop() ? stayOnTop() : m_stayOnTopAsRead;
    settings.toolBar = m_toolbar->isVisibleTo(this);
    settings.statusBar = statusBar()->isVisibleTo(this);
    return settings;
}

void TForm1::FormDestroy()
{
    if (m_saved)
        return;
    m_saved = true;
    guarded([&] {
        try {
            SaveSettings(m_settingsPath, gatherSettings());
        } catch (...) {
            m_saveFailed = true;
            throw;
        }
    });
}

void TForm1::endSession()
{
    m_sessionEnding = true;
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // As long as Qt itself waits for a compositor's answer to a frame before it gives up on it.
    constexpr std::chrono::milliseconds frameAnswer{100};
    if (m_findDialog) {
        settleFrames(m_findDialog, frameAnswer);
        m_findDialog->close();
    }
    FormDestroy();
    settleFrames(this, frameAnswer);
    event->accept();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_forwardingKey || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != this || !isActiveWindow())
        return false;

    // The key handler sees the key before the control it was meant for, which then still
    // receives it once; handing it on ourselves keeps it from reaching the handler twice
    // on its way up to the parents.
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    FormKeyDown(m_keyCodes.virtualKeyCode(*keyEvent));
    scrollByKey(*keyEvent);
    const std::unique_ptr<QKeyEvent> copy(keyEvent->clone());
    m_forwardingKey = true;
    QCoreApplication::sendEvent(target, copy.get());
    m_forwardingKey = false;
    // Shift+F10 is the menu key of keyboards that have none.
    if (keyEvent->key() == Qt::Key_F10 && keyEvent->modifiers() == Qt::ShiftModifier &&
        !m_popupMenu->isVisible())
        popUpFromKeyboard();
    return true;
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key goes to the control with the focus, after a key most often the frame panel.
    // The display's pop-up menu must open all the same: with the menu bar hidden it holds the
    // one way back to it, and a reader without a mouse has no other.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        popUpFromKeyboard();
        event->accept();
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

void TForm1::popUpFromKeyboard()
{
    QWidget *viewport = m_main->viewport();
    QPoint at = m_main->cursorRect().bottomLeft();
    if (!viewport->rect().contains(at))
        at = viewport->rect().topLeft();
    m_popupMenu->popup(viewport->mapToGlobal(at));
}

void TForm1::FormKeyDown(int key)
{
    m_bg->setFocus();
    guarded([&] { m_reader->keyDown(key); });
}

void TForm1::scrollByKey(const QKeyEvent &key)
{
    // After a key the focus is on the frame panel, so the display's own keys never reach it:
    // without these a reader without a mouse could read neither a verse longer than the window
    // nor the whole book.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool byPage = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !byPage)
        return;
    int direction = 0;
    if (key.key() == Qt::Key_Down)
        direction = 1;
    else if (key.key() == Qt::Key_Up)
        direction = -1;
    else
        return;
    QScrollBar *bar = m_main->verticalScrollBar();
    const int line = m_main->fontMetrics().lineSpacing();
    bar->setValue(bar->value() + direction * (byPage ? bar->pageStep() : line));
}

void TForm1::Next1Click(Sender sender)
{
    m_reader->next(sender);
}

void TForm1::Previous1Click(Sender)
{
    m_reader->previous();
}

void TForm1::Selected1Click(Sender)
{
    m_reader->selectVerse();
}

void TForm1::Random1Click(Sender)
{
    m_reader->random();
}

void TForm1::Flash1Click(Sender)
{
    m_reader->flash();
}

void TForm1::All1Click(Sender)
{
    m_reader->showWholeBook();
}

void TForm1::Find1Click(Sender)
{
    m_reader->showWholeBook();
    findDialog()->showAndRaise();
}

void TForm1::Find(const QString &text, bool wholeWord, bool matchCase)
{
    if (!qobject_cast<FindDialog *>(sender())) {
        m_dialogs.message(this, QStringLiteral("Quorvel"), QStringLiteral("Dynamic Cast Failed!"));
        return;
    }
    guarded([&] {
        if (!m_reader->findNext(text.toStdString(), {wholeWord, matchCase}))
            return;
        m_main->setFocus();
        m_findDialog->keepClearOf(shownSelection());
    });
}

QRect TForm1::shownSelection() const
{
    QTextCursor start = m_main->textCursor();
    start.setPosition(start.selectionStart());
    QTextCursor end = m_main->textCursor();
    end.setPosition(end.selectionEnd());
    const QRect inViewport = m_main->cursorRect(start).united(m_main->cursorRect(end));
    return QRect(m_main->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

void TForm1::Selectall1Click(Sender)
{
    m_display->selectAll();
}

void TForm1::Copy1Click(Sender)
{
    m_display->copy();
}

void TForm1::Save1Click(Sender)
{
    const auto path = m_dialogs.saveFileName(this);
    if (!path)
        return;
    m_reader->showWholeBook();
    const QString fullPath = QFileInfo(*path).absoluteFilePath();
    m_display->saveToFile(fullPath.toStdString());
    m_dialogs.message(this, applicationTitle(), QStringLiteral("File saved as ") + fullPath);
}

void TForm1::Print1Click(Sender)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::optional<QString> chosenPrinter = m_dialogs.setUpPrinter(this, *m_printer);
    if (!chosenPrinter)
        return;
    m_reader->showWholeBook();
    checkPrinterIsTheChosenOne(*m_printer, *chosenPrinter);
    m_display->setPrinter(m_printer.get());
    m_display->print("Quorvel Vashendral.");
}

void TForm1::Exit1Click(Sender)
{
    close();
}

Look TForm1::currentLook() const
{
    return {m_display->font(), m_display->backgroundColor()};
}

void TForm1::showLook(const Look &look)
{
    m_display->setBackgroundColor(look.background);
    m_display->setFont(look.font);
    syncBackgroundPanel();
}

void TForm1::syncBackgroundPanel()
{
    QPalette palette = m_bg->palette();
    palette.setColor(QPalette::Window, m_display->backgroundQColor());
    m_bg->setPalette(palette);
}

void TForm1::Text1Click(Sender)
{
    if (m_reader->flashing())
        m_reader->StopFlash();
    if (const auto chosen =
            m_dialogs.chooseColor(this, tr("Text colour"), m_display->textQColor())) {
        DisplayFont font = m_display->font();
        font.color = fromQColor(*chosen);
        m_display->setFont(font);
    }
}

void TForm1::Background1Click(Sender)
{
    if (m_reader->flashing())
        m_reader->StopFlash();
    if (const auto chosen =
            m_dialogs.chooseColor(this, tr("Background colour"), m_display->backgroundQColor()))
        m_display->setBackgroundColor(fromQColor(*chosen));
    syncBackgroundPanel();
}

void TForm1::Default1Click(Sender)
{
    showLook(withDesktopColors(currentLook()));
}

void TForm1::Font1Click(Sender)
{
    const FontChoice initial{toQFont(m_display->font()), m_display->textQColor()};
    const auto chosen = m_dialogs.chooseFont(this, initial, m_display->backgroundQColor());
    if (!chosen)
        return;
    DisplayFont font = displayFontOf(chosen->font, fromQColor(chosen->color));
    font.size = usableFontSize(font.size, m_display->font().size);
    m_display->setFont(font);
}

bool TForm1::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // System colours follow the desktop's palette while the reader runs.
    if ((event->type() == QEvent::ApplicationPaletteChange ||
         event->type() == QEvent::ThemeChange) &&
        m_display) {
        m_display->refreshColors();
        syncBackgroundPanel();
    }
    return handled;
}

bool TForm1::stayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm1::applyStayOnTop(bool on)
{
    // A change of the style hides the window; it comes back with the same outer frame, and
    // maximized again if it was.
    const bool wasVisible = isVisible();
    const QRect outer = m_placement->normalOuterGeometry();
    const Qt::WindowStates states = windowState();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible) {
        m_placement->restore(outer, states);
        show();
    }
}

void TForm1::Stayontop1Click(Sender)
{
    if (windowSystemKeepsWindowsOnTop())
        applyStayOnTop(!stayOnTop());
}

void TForm1::Toolbar1Click(Sender)
{
    m_toolbar->setVisible(!m_toolbar->isVisibleTo(this));
}

void TForm1::StatusBar2Click(Sender)
{
    statusBar()->setVisible(!statusBar()->isVisibleTo(this));
}

void TForm1::HideMenuClick(Sender)
{
    toggleMenuBar();
}

void TForm1::ShowMenuClick(Sender)
{
    WMSysCommand(showMenuCommand);
}

bool TForm1::WMSysCommand(int command)
{
    if (command != showMenuCommand)
        return false;
    toggleMenuBar();
    return true;
}

void TForm1::toggleMenuBar()
{
    menuBar()->setVisible(!menuBar()->isVisibleTo(this));
    RebuildSystemMenu();
}

void TForm1::RebuildSystemMenu()
{
    // This desktop gives programs no window menu: the entry lives at the end of the display's
    // pop-up menu, after its one separator, and its check mark follows the menu bar.
    syncCheckMarks();
}

void TForm1::syncCheckMarks()
{
    const auto set = [this](Command id, bool checked) {
        if (const auto found = m_actions.find(id); found != m_actions.end())
            found->second->setChecked(checked);
    };
    const bool menuBarShown = menuBar()->isVisibleTo(this);
    set(Command::Flash, m_reader && m_reader->flashing());
    set(Command::StayOnTop, stayOnTop());
    set(Command::ToolBar, m_toolbar->isVisibleTo(this));
    set(Command::StatusBar, statusBar()->isVisibleTo(this));
    set(Command::HideMenu, !menuBarShown);
    set(Command::ShowMenu, menuBarShown);
}

FindDialog *TForm1::findDialog()
{
    if (!m_findDialog) {
        m_findDialog = new FindDialog(this);
        m_findDialog->setObjectName(QStringLiteral("FindDialog1"));
        connect(m_findDialog, &FindDialog::findNext, this, &TForm1::Find);
    }
    return m_findDialog;
}

TAboutBox *TForm1::aboutBox()
{
    if (!m_aboutBox)
        m_aboutBox = new TAboutBox(this);
    return m_aboutBox;
}

void TForm1::About1Click(Sender)
{
    m_dialogs.showModal(aboutBox());
}

void TForm1::Help2Click(Sender)
{
    // Looked up in the current directory, as the reader started the program from there.
    const QFileInfo readme(QDir::current(), QStringLiteral("readme.txt"));
    if (readme.exists())
        openOnDesktop(QUrl::fromLocalFile(readme.absoluteFilePath()));
    else
        m_dialogs.message(this, QStringLiteral("Help"), QStringLiteral("readme.txt not found!"));
}

void TForm1::openOnDesktop(const QUrl &url)
{
    // A desktop with no program for the file or no web browser must not leave the reader
    // wondering whether the command ran: say so, and name what could not be opened.
    if (m_dialogs.open(url))
        return;
    const QString named = url.isLocalFile() ? url.toLocalFile() : url.toString();
    m_dialogs.message(this, QStringLiteral("Help"),
                      QStringLiteral("Unable to open ") + named +
                          QStringLiteral(": this desktop has no program to open it."));
}

void TForm1::openAddress(const char *address)
{
    openOnDesktop(QUrl(QString::fromUtf8(address)));
}

void TForm1::Kestrane1Click(Sender)
{
    openAddress(kestraneAddress);
}

void TForm1::Brisolet1Click(Sender)
{
    openAddress(brisoletAddress);
}

void TForm1::Umbrawen1Click(Sender)
{
    openAddress(umbrawenAddress);
}

} // namespace quorvel

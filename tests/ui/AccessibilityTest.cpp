// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader meets it: the names of the tool-bar buttons and menu entries,
// the display's text, and one announcement of each verse that comes on show.
#include "WindowFixture.h"

#include "Commands.h"
#include "QtAnnouncer.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <QToolBar>
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

using namespace quorvel;

namespace {

QString withoutAccessKey(const char *caption)
{
    QString text = QString::fromUtf8(caption);
    text.remove(QLatin1Char('&'));
    return text;
}

// The caption, then the shortcut's key after a tab, which a screen reader speaks as a pause.
QString spokenName(const CommandDecl &decl)
{
    QString name = withoutAccessKey(decl.caption);
    if (decl.shortcut)
        name += QLatin1Char('\t') + QKeySequence(*decl.shortcut).toString(QKeySequence::NativeText);
    return name;
}

QStringList childNames(QAccessibleInterface *parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->role() != QAccessible::Separator)
            names << child->text(QAccessible::Name);
    }
    return names;
}

// The menu that a menu-bar entry or a submenu entry opens, as the screen reader sees it.
QAccessibleInterface *openedMenu(QAccessibleInterface *entry)
{
    return entry && entry->childCount() == 1 ? entry->child(0) : nullptr;
}

QAccessibleInterface *childNamed(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

enum class Way
{
    NextButton,
    NextKey,
    PreviousKey,
    HomeKey,
    ThreeDigits,
    RandomKey,
    FlashTick,
    WholeBook,
    NextKeyStoppingFlash,
};

} // namespace

Q_DECLARE_METATYPE(Way)

// What Qt does while a screen reader listens: every key press and release from the window system
// is held where it first arrives, at the window, and told to the screen reader; once the screen
// reader answers that it does not want the key, a copy is posted to the same receiver, so the
// key arrives late and no longer spontaneous. The shortcut check of a press is not held.
class ListeningScreenReader final : public QObject
{
public:
    ListeningScreenReader() { qApp->installEventFilter(this); }
    ~ListeningScreenReader() override { qApp->removeEventFilter(this); }
    ListeningScreenReader(const ListeningScreenReader &) = delete;
    ListeningScreenReader &operator=(const ListeningScreenReader &) = delete;

    std::size_t waiting() const { return m_held.size(); }

    // The screen reader lets every key it holds go on, oldest first.
    void answer()
    {
        while (!m_held.empty()) {
            auto [receiver, key] = std::move(m_held.front());
            m_held.pop_front();
            if (receiver)
                QCoreApplication::postEvent(receiver, key.release());
        }
        QCoreApplication::sendPostedEvents();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        m_held.emplace_back(
            watched, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                 key->nativeScanCode(), key->nativeVirtualKey(),
                                                 key->nativeModifiers(), key->text(),
                                                 key->isAutoRepeat(), key->count()));
        return true;
    }

private:
    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> m_held;
};

// How the menu that Alt should close came on show.
enum class MenuOpening
{
    Mouse,
    AltKey,
    MouseAfterAltKey,
};
Q_DECLARE_METATYPE(MenuOpening)

class AccessibilityTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

private slots:
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void toolBarButtonsAreNamedByTheirCaptions()
    {
        open();
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(m_form->toolBar());
        QVERIFY(bar);
        QStringList buttons;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface *child = bar->child(i);
            if (child->state().invisible) // the overflow button of a tool bar too short
                continue;
            if (child->role() == QAccessible::Button || child->role() == QAccessible::CheckBox)
                buttons << child->text(QAccessible::Name);
        }
        QCOMPARE(buttons, (QStringList{"Prev", "Next", "Select", "Random", "Flash"}));
    }

    // A screen reader reads an entry's name and not its shortcut: the name says the key too.
    void everyMenuEntryIsNamedByItsCaptionAndKey()
    {
        open();
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(m_form->menuBar());
        QVERIFY(bar);
        QStringList menus;
        for (const MenuDecl &menu : menuBarLayout())
            menus << withoutAccessKey(menu.caption);
        QCOMPARE(childNames(bar), menus);

        for (const MenuDecl &menu : menuBarLayout()) {
            QAccessibleInterface *opened =
                openedMenu(childNamed(bar, withoutAccessKey(menu.caption)));
            QVERIFY2(opened, menu.caption);
            QStringList entries;
            for (const MenuEntry &entry : menu.entries) {
                if (const auto *id = std::get_if<Command>(&entry)) {
                    entries << spokenName(commandDecl(*id));
                    continue;
                }
                const auto &sub = std::get<SubmenuDecl>(entry);
                entries << withoutAccessKey(sub.caption);
                QStringList subEntries;
                for (const Command id : sub.items)
                    subEntries << spokenName(commandDecl(id));
                QAccessibleInterface *subMenu =
                    openedMenu(childNamed(opened, withoutAccessKey(sub.caption)));
                QVERIFY2(subMenu, sub.caption);
                QCOMPARE(childNames(subMenu), subEntries);
            }
            QCOMPARE(childNames(opened), entries);
        }
    }

    // Every entry of every menu reads as a command, a check box (ticked or not) or a separator,
    // and is found in its menu: a screen reader drops an entry that its menu does not count.
    void everyMenuEntryIsFoundInItsMenuInItsRole()
    {
        open();
        // A window too narrow for its menu bar: the bar's overflow menu holds its entries too,
        // which must stay in the bar for a screen reader.
        m_form->show();
        m_form->resize(120, m_form->height());
        QTRY_VERIFY(m_form->menuBar()->width() < m_form->menuBar()->sizeHint().width());
        QList<QAccessibleInterface *> menus;
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(m_form->menuBar());
        QVERIFY(bar);
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface *title = bar->child(i);
            QCOMPARE(title->parent(), bar);
            QCOMPARE(bar->indexOfChild(title), i);
            menus << openedMenu(title);
        }
        menus << QAccessible::queryAccessibleInterface(m_form->popupMenu());

        int checkBoxes = 0;
        int ticked = 0;
        for (int m = 0; m < menus.size(); ++m) {
            QAccessibleInterface *menu = menus[m];
            QVERIFY(menu);
            QCOMPARE(menu->role(), QAccessible::PopupMenu);
            const QString title = menu->text(QAccessible::Name);
            const auto *widget = qobject_cast<const QMenu *>(menu->object());
            QVERIFY(widget);
            QCOMPARE(menu->childCount(), widget->actions().size());
            for (int i = 0; i < menu->childCount(); ++i) {
                QAccessibleInterface *entry = menu->child(i);
                QVERIFY(entry);
                const auto *action = qobject_cast<const QAction *>(entry->object());
                QCOMPARE(action, widget->actions().at(i));
                const QString where = title + QLatin1String(": ") + action->text();
                QVERIFY2(menu->indexOfChild(entry) == i, qPrintable(where));
                // The entry's own menu, or, for an entry in two menus, the other one.
                QAccessibleInterface *parent = entry->parent();
                QVERIFY2(parent && parent->indexOfChild(entry) >= 0, qPrintable(where));
                if (action->associatedObjects().size() == 1)
                    QCOMPARE(parent, menu);

                if (action->menu()) {
                    QCOMPARE(entry->role(), QAccessible::MenuItem);
                    QAccessibleInterface *submenu = openedMenu(entry);
                    QVERIFY2(submenu && submenu->parent() == entry, qPrintable(where));
                    menus << submenu;
                } else if (action->isSeparator()) {
                    QCOMPARE(entry->role(), QAccessible::Separator);
                } else if (action->isCheckable()) {
                    ++checkBoxes;
                    QCOMPARE(entry->role(), QAccessible::CheckBox);
                    QVERIFY2(entry->state().checkable, qPrintable(where));
                    QCOMPARE(entry->state().checked, action->isChecked());
                    ticked += action->isChecked() ? 1 : 0;
                } else {
                    QCOMPARE(entry->role(), QAccessible::MenuItem);
                    QVERIFY2(!entry->state().checkable, qPrintable(where));
                }
            }
        }
        QCOMPARE(menus.size(), 9); // six in the menu bar, two submenus and the pop-up menu
        // Flash, Stay on top, Tool Bar, Status Bar, Hide menu, and the pop-up's Show Menu.
        QCOMPARE(checkBoxes, 6);
        // Both states are there to read: Flash is off, the tool bar on, as a first start has them.
        QVERIFY(ticked > 0 && ticked < checkBoxes);

        // The mark's state follows the command.
        QAccessibleInterface *toolBar =
            QAccessible::queryAccessibleInterface(m_form->action(Command::ToolBar));
        QVERIFY(toolBar && toolBar->state().checked);
        m_form->action(Command::ToolBar)->trigger();
        QVERIFY(!toolBar->state().checked);
        QCOMPARE(toolBar->role(), QAccessible::CheckBox);
    }

    // An entry in the menu bar's Edit menu and in the pop-up menu belongs to the one on show.
    void anEntryInTwoMenusBelongsToTheOneOnShow()
    {
        open();
        QAccessibleInterface *copy =
            QAccessible::queryAccessibleInterface(m_form->action(Command::Copy));
        QVERIFY(copy);
        m_form->popupMenu()->popup(m_form->geometry().center());
        QTRY_VERIFY(m_form->popupMenu()->isVisible());
        QCOMPARE(copy->parent()->object(), m_form->popupMenu());
        QCOMPARE(copy->parent()->indexOfChild(copy), 1);
        QVERIFY(!copy->state().invisible);
        const QRect entry = m_form->popupMenu()->actionGeometry(m_form->action(Command::Copy));
        QCOMPARE(copy->rect().center(), m_form->popupMenu()->mapToGlobal(entry.center()));
        m_form->popupMenu()->hide();
        QVERIFY(copy->state().invisible);
    }

    // While a screen reader listens, Qt delivers each key press once the screen reader has
    // answered, but looks for a shortcut at once: the press of Alt that went with Alt+O comes
    // after the Options menu has opened. The menu stays open; Alt pressed anew still closes it.
    void aMenuOpenedByItsAltKeyStaysOpenWhenItsAltComesLate()
    {
        open();
        QMenu *options = menuAt(QStringLiteral("&Options"));
        QVERIFY(options);
        QWindow *window = m_form->windowHandle();

        QTest::keyPress(window, Qt::Key_Alt);
        QTest::keyPress(window, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(options->isVisible());
        QKeyEvent late(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(window, &late);
        QTest::keyRelease(window, Qt::Key_O, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_Alt);
        QVERIFY(options->isVisible());

        QTest::keyClick(window, Qt::Key_Alt);
        QTRY_VERIFY(!options->isVisible());
    }

    // A menu on show closes on Alt also when a screen reader listens, which has every key press
    // delivered once it has answered: only the shortcut check comes at once. However the menu came
    // on show, and whether Alt is still down when the screen reader answers (the usual case) or
    // has already gone up.
    void aMenuOnShowClosesOnAltDeliveredLate_data()
    {
        QTest::addColumn<MenuOpening>("opening");
        QTest::addColumn<bool>("altUpBeforeTheAnswer");
        const std::pair<const char *, MenuOpening> openings[] = {
            {"opened by the mouse", MenuOpening::Mouse},
            {"opened by its Alt key", MenuOpening::AltKey},
            {"opened by the mouse after one opened by its Alt key", MenuOpening::MouseAfterAltKey},
        };
        for (const auto &[name, opening] : openings) {
            QTest::addRow("%s, Alt still down when the screen reader answers", name)
                << opening << false;
            QTest::addRow("%s, Alt up before the screen reader answers", name) << opening << true;
        }
    }
    void aMenuOnShowClosesOnAltDeliveredLate()
    {
        QFETCH(MenuOpening, opening);
        QFETCH(bool, altUpBeforeTheAnswer);
        open();
        QMenu *options = menuAt(QStringLiteral("&Options"));
        QVERIFY(options);
        QWindow *window = m_form->windowHandle();
        ListeningScreenReader screenReader;

        if (opening == MenuOpening::MouseAfterAltKey) {
            QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
            screenReader.answer();
            QTRY_VERIFY(options->isVisible());
            QTest::keyClick(window, Qt::Key_Escape);
            screenReader.answer();
            QTRY_VERIFY(!options->isVisible());
        }
        if (opening == MenuOpening::AltKey) {
            QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
        } else {
            QMenuBar *bar = m_form->menuBar();
            // Wide enough for the menu's title to sit on the bar, not in its overflow.
            m_form->resize(std::max(m_form->width(), 640), m_form->height());
            QTRY_VERIFY(bar->rect().contains(bar->actionGeometry(options->menuAction())));
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(options->menuAction()).center());
        }
        screenReader.answer();
        QTRY_VERIFY(options->isVisible());

        QTest::keyPress(window, Qt::Key_Alt);
        if (altUpBeforeTheAnswer)
            QTest::keyRelease(window, Qt::Key_Alt);
        QVERIFY(options->isVisible());
        QVERIFY(screenReader.waiting() > 0);
        screenReader.answer();
        QTRY_VERIFY(!options->isVisible());
        if (!altUpBeforeTheAnswer)
            QTest::keyRelease(window, Qt::Key_Alt);
        screenReader.answer();
    }

    // A reader away from the window hears, on coming back, the newest command's words: not
    // what earlier ones left waiting.
    void aReaderComingBackHearsOnlyTheNewestWords()
    {
        QWidget window;
        auto *announcer = new QtAnnouncer(&window, new QWidget(&window), new QWidget(&window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!window.isActiveWindow());
        QSignalSpy spoken(announcer, &QtAnnouncer::spoken);
        announcer->announce("I,1 The first");
        QCoreApplication::processEvents();
        announcer->announce("I,2 The second");
        QCoreApplication::processEvents();
        QCOMPARE(spoken.size(), 0);

        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(spoken.size(), 1);
        QCOMPARE(spoken.at(0).at(0).toString(), QStringLiteral("I,2 The second."));
    }

    // Two announcements in a row go to the two notifications in turn, so that a screen reader
    // that reads a name late still finds the older words where they were.
    void theTwoNotificationsTakeTurns()
    {
        QWidget window;
        auto *announcer = new QtAnnouncer(&window, new QWidget(&window), new QWidget(&window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(window.isActiveWindow());
        QList<QWidget *> carriers;
        for (const char *words : {"I,1 The first", "I,2 The second", "I,3 The third"}) {
            announcer->announce(words);
            QCoreApplication::processEvents();
            carriers << announcer->notification();
        }
        QVERIFY(carriers[0] != carriers[1]);
        QCOMPARE(carriers[2], carriers[0]);
        QCOMPARE(carriers[1]->accessibleName(), QStringLiteral("I,2 The second."));
        QCOMPARE(carriers[0]->accessibleName(), QStringLiteral("I,3 The third."));
    }

    void theVerseOnShowIsReadable()
    {
        open();
        QAccessibleInterface *display =
            QAccessible::queryAccessibleInterface(m_form->mainDisplay());
        QVERIFY(display);
        QVERIFY(!display->text(QAccessible::Name).isEmpty());
        QVERIFY(display->state().readOnly);
        QAccessibleTextInterface *text = display->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()).trimmed(),
                 m_form->mainDisplay()->toPlainText().trimmed());
        QVERIFY(text->text(0, text->characterCount()).contains(QLatin1Char(',')));
    }

    void eachVerseOnShowIsAnnouncedOnce_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("a step by the Next button") << Way::NextButton;
        QTest::newRow("a step by the N key") << Way::NextKey;
        QTest::newRow("a step back by Page Up") << Way::PreviousKey;
        QTest::newRow("the first verse by Home") << Way::HomeKey;
        QTest::newRow("a jump by three digits") << Way::ThreeDigits;
        QTest::newRow("a random verse") << Way::RandomKey;
        QTest::newRow("a flash tick") << Way::FlashTick;
        QTest::newRow("the whole book") << Way::WholeBook;
    }

    void eachVerseOnShowIsAnnouncedOnce()
    {
        QFETCH(Way, way);
        open();
        if (way == Way::FlashTick)
            startFlash();
        // The text widget tells a screen reader of every change of its document, with the text
        // it gained; blank ones (a paragraph put back by clearing) say nothing.
        QStringList announced;
        QTextDocument *document = m_form->mainDisplay()->document();
        const auto connection =
            connect(document, &QTextDocument::contentsChange, this, [&](int from, int, int added) {
                QTextCursor gained(document);
                gained.setPosition(from);
                gained.setPosition(std::min(from + added, document->characterCount() - 1),
                                   QTextCursor::KeepAnchor);
                QString text = gained.selectedText();
                text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
                if (!text.trimmed().isEmpty())
                    announced << text.trimmed();
            });
        act(way);

        disconnect(connection);
        QCOMPARE(announced, QStringList{m_form->mainDisplay()->toPlainText().trimmed()});
    }

    // A screen reader speaks a notification that comes on show; the reader's announcer shows
    // one, once per command, named with what it has to say.
    void eachVerseOnShowIsSpokenOnce_data()
    {
        eachVerseOnShowIsAnnouncedOnce_data();
        QTest::newRow("N stopping flash mode, said in one breath") << Way::NextKeyStoppingFlash;
    }

    void eachVerseOnShowIsSpokenOnce()
    {
        QFETCH(Way, way);
        open();
        if (way == Way::FlashTick || way == Way::NextKeyStoppingFlash)
            startFlash();
        QWidget *notification = m_form->announcer()->notification();
        QAccessibleInterface *spokenInterface = QAccessible::queryAccessibleInterface(notification);
        QCOMPARE(spokenInterface->role(), QAccessible::Notification);
        // In the status bar, a screen reader reads it as a status message.
        QVERIFY(m_form->statusBar()->isAncestorOf(notification));

        QCoreApplication::processEvents();
        QSignalSpy spoken(m_form->announcer(), &QtAnnouncer::spoken);
        act(way);
        QCoreApplication::processEvents();
        QStringList shown;
        for (const QList<QVariant> &words : std::as_const(spoken))
            shown << words.at(0).toString();
        const QString onShow = m_form->mainDisplay()->toPlainText().trimmed();
        QString expected = onShow;
        if (way == Way::WholeBook)
            expected = QStringLiteral("The whole book: Vashendral.");
        else if (way == Way::NextKeyStoppingFlash)
            expected = QStringLiteral("Flash off. ") + onShow;
        QCOMPARE(shown, QStringList{expected});
        QAccessibleInterface *lastSpoken =
            QAccessible::queryAccessibleInterface(m_form->announcer()->notification());
        QCOMPARE(lastSpoken->role(), QAccessible::Notification);
        QCOMPARE(lastSpoken->text(QAccessible::Name), expected);

        // The page that holds the focus says where the reader is, for "where am I".
        QAccessibleInterface *page =
            QAccessible::queryAccessibleInterface(m_form->backgroundPanel());
        const QString place = way == Way::WholeBook ? QStringLiteral("The whole book")
                                                    : QStringLiteral("Verse ") +
                                                          onShow.section(QLatin1Char('.'), 0, 0);
        QCOMPARE(page->text(QAccessible::Name), place + QStringLiteral(" on show"));
        QVERIFY(!page->text(QAccessible::Description).isEmpty());
        if (way != Way::WholeBook && way != Way::NextKeyStoppingFlash)
            QVERIFY(QRegularExpression(QStringLiteral("^(I|II|III|IV|V),[0-9]+\\."))
                        .match(shown.first())
                        .hasMatch());
    }

private:
    void act(Way way)
    {
        switch (way) {
        case Way::NextButton:
            qobject_cast<QToolButton *>(
                m_form->toolBar()->widgetForAction(m_form->action(Command::Next)))
                ->click();
            break;
        case Way::NextKey:
        case Way::NextKeyStoppingFlash:
            type(Qt::Key_N);
            break;
        case Way::PreviousKey:
            type(Qt::Key_PageUp);
            break;
        case Way::HomeKey:
            type(Qt::Key_Home);
            break;
        case Way::ThreeDigits:
            type(Qt::Key_3);
            type(Qt::Key_0);
            type(Qt::Key_7);
            QCOMPARE(shownReference(), std::string("III,7"));
            break;
        case Way::RandomKey:
            type(Qt::Key_R);
            break;
        case Way::FlashTick:
            m_form->reader().tick();
            break;
        case Way::WholeBook:
            type(Qt::Key_A);
            break;
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace quorvel {

namespace {

// "&Save" reads "Save", "Salt && Pepper" reads "Salt & Pepper".
QString withoutAccessKey(const QString &caption)
{
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        name += caption[i];
    }
    return name;
}

// The key that picks an entry in its open menu, as "Alt+S": the letter after a single '&'.
QString accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) +
                   caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// The menu that shows an entry: of the menus it is in (the same action may sit in a menu of the
// menu bar and in the pop-up menu), the one on screen, else the first.
QMenu *holdingMenu(QAction *action)
{
    QMenu *first = nullptr;
    for (QObject *holder : action->associatedObjects()) {
        auto *menu = qobject_cast<QMenu *>(holder);
        if (!menu)
            continue;
        if (menu->isVisible())
            return menu;
        if (!first)
            first = menu;
    }
    return first;
}

// An entry of the menu bar is Qt's own, even where the bar's overflow menu holds it too.
QMenuBar *holdingBar(QAction *action)
{
    for (QObject *holder : action->associatedObjects()) {
        if (auto *bar = qobject_cast<QMenuBar *>(holder))
            return bar;
    }
    return nullptr;
}

// The interface of an entry: ours in a menu, the menu bar's own in the bar.
QAccessibleInterface *entryInterface(QAction *action)
{
    if (QMenuBar *bar = holdingBar(action)) {
        QAccessibleInterface *barInterface = QAccessible::queryAccessibleInterface(bar);
        const auto index = bar->actions().indexOf(action);
        return barInterface && index >= 0 ? barInterface->child(static_cast<int>(index)) : nullptr;
    }
    return QAccessible::queryAccessibleInterface(action);
}

// One entry of a menu: a command, a check box, a separator or the way into a submenu.
class Entry final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit Entry(QAction *action) : m_action(action) {}

    bool isValid() const override { return m_action && holdingMenu(m_action); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QMenu *menu = this->menu();
        return menu ? menu->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu());
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && childCount() == 1
                   ? QAccessible::queryAccessibleInterface(m_action->menu())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && childCount() == 1 && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QAccessible::Role role() const override
    {
        if (!m_action)
            return QAccessible::NoRole;
        if (m_action->isSeparator())
            return QAccessible::Separator;
        return m_action->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return withoutAccessKey(m_action->text());
        case QAccessible::Accelerator:
            return m_action->shortcut().isEmpty()
                       ? accessKey(m_action->text())
                       : m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QMenu *menu = this->menu();
        if (!menu)
            return {};
        const QRect entry = menu->actionGeometry(m_action);
        return {menu->mapToGlobal(entry.topLeft()), entry.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        QMenu *menu = this->menu();
        if (!menu)
            return state;
        state.invisible = !menu->isVisible() || !m_action->isVisible();
        state.focusable = !m_action->isSeparator();
        state.focused = menu->activeAction() == m_action;
        state.disabled = m_action->isSeparator() || !m_action->isEnabled();
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = m_action->menu() != nullptr;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        if (m_action->menu())
            return {showMenuAction()};
        return {m_action->isCheckable() ? toggleAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        QMenu *menu = this->menu();
        if (!menu || !m_action->isEnabled() || !actionNames().contains(name))
            return;
        if (m_action->menu())
            menu->setActiveAction(m_action);
        else
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QMenu *menu() const { return m_action ? holdingMenu(m_action) : nullptr; }

    QPointer<QAction> m_action;
};

// A menu: its children are its entries, whatever their role.
class Menu final : public QAccessibleWidget
{
public:
    explicit Menu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = menu()->actions();
        return index >= 0 && index < actions.size() ? entryInterface(actions[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(
            menu()->actions().indexOf(qobject_cast<QAction *>(child->object())));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action && !action->isSeparator() ? entryInterface(action) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        QAction *active = menu()->activeAction();
        return active ? entryInterface(active) : nullptr;
    }

    // A menu opened from the menu bar or from another menu belongs to the entry that opens it.
    QAccessibleInterface *parent() const override
    {
        QAction *opener = menu()->menuAction();
        for (QObject *holder : opener->associatedObjects()) {
            if (!qobject_cast<QMenu *>(holder) && !qobject_cast<QMenuBar *>(holder))
                continue;
            const auto index = static_cast<QWidget *>(holder)->actions().indexOf(opener);
            QAccessibleInterface *holding = QAccessible::queryAccessibleInterface(holder);
            if (index >= 0 && holding)
                return holding->child(static_cast<int>(index));
        }
        return QAccessibleWidget::parent();
    }

private:
    QMenu *menu() const { return static_cast<QMenu *>(widget()); }
};

QAccessibleInterface *menuFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QMenu"))
        return new Menu(static_cast<QMenu *>(object));
    if (className == QLatin1String("QAction")) {
        // An action on a tool button alone, or in the menu bar, keeps Qt's own interface.
        auto *action = static_cast<QAction *>(object);
        if (holdingMenu(action) && !holdingBar(action))
            return new Entry(action);
    }
    return nullptr;
}

bool isAltKey(const QEvent *event)
{
    return static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Alt;
}

// While a screen reader listens, Qt hands it every key press and delivers the press once the
// screen reader has answered, but it looks for a shortcut at once. So Alt+O opens the Options
// menu before the press of Alt itself is delivered, and an open menu closes on a press of Alt:
// the menu closed as it opened, in about one try in four. A press of Alt that went down before
// the open menu was shown is that late delivery, and the menu does not see it; a press of Alt
// once the menu is on show still closes it.
class LateAltFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Offered as a shortcut the moment it goes down, before any screen reader sees it.
            if (event->spontaneous() && isAltKey(event))
                m_menuShownSinceAlt = false;
            break;
        case QEvent::Show:
            if (qobject_cast<QMenu *>(watched))
                m_menuShownSinceAlt = true;
            break;
        case QEvent::KeyPress:
            if (!event->spontaneous() && isAltKey(event) && qobject_cast<QMenu *>(watched) &&
                m_menuShownSinceAlt)
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_menuShownSinceAlt = false;
};

} // namespace

void installMenuAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(menuFactory);
        qApp->installEventFilter(new LateAltFilter(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace quorvel

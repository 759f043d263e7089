/*
 * Gives Qt's accessibility layer a check box for a checkable menu entry, through a factory that Qt
 * calls when it needs an interface for an object. The factory answers null for an action that is
 * not checkable or sits in no menu, which leaves Qt to its other factories and defaults. An
 * interface stores no text or tick: it reads them from the live menu and action at each call, and
 * a toggle asked for by the screen reader goes through the action's own trigger.
 */
#include "CheckEntries.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace quorvel {

namespace {

// A checkable entry of a menu, for a screen reader: a check box in the menu that holds it.
class CheckEntry final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CheckEntry(QMenu *menu, QAction *action) : m_menu(menu), m_action(action) {}

    bool isValid() const override { return m_menu && m_action; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return {};
        // The name keeps the tab and key that placeCommands adds: "&Flash" with the key F comes
        // out as "Flash", a tab and "F".
        if (kind == QAccessible::Name)
            return QString(m_action->text()).remove(QLatin1Char('&'));
        if (kind == QAccessible::Accelerator)
            return m_action->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The geometry is in the menu's coordinates, so its corner is mapped to the screen.
        const QRect entry = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(entry.topLeft()), entry.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.checkable = true;
        state.checked = m_action->isChecked();
        state.focusable = true;
        state.focused = m_menu->activeAction() == m_action;
        state.disabled = !m_action->isEnabled();
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &name) override
    {
        // Triggering flips the tick and emits triggered, so the command's handler runs as on a
        // click; setChecked would move the tick and run nothing.
        if (name == toggleAction() && isValid())
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override
    {
        return {text(QAccessible::Accelerator)};
    }

private:
    // These become null when the menu or action is destroyed, which is what isValid tests.
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QAccessibleInterface *checkEntryFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    // Qt tries the object's class name and then those of its bases, so a subclass of QAction gets
    // here too and the cast holds.
    auto *action = static_cast<QAction *>(object);
    if (!action->isCheckable())
        return nullptr;
    // Each checkable entry sits in one menu; a tool button has its own interface.
    for (QObject *holder : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder))
            return new CheckEntry(menu, action);
    }
    return nullptr;
}

} // namespace

void installCheckEntryAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(checkEntryFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace quorvel

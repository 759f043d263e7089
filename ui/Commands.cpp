// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include "Pictures.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace quorvel {

namespace {

using C = Command;
constexpr auto none = std::nullopt;

QString qs(const char *text)
{
    return QString::fromUtf8(text);
}

// One row per command, found by its id, so the order of the rows decides only the order in which
// the actions are made. A command added to the enum needs a row here before a layout may name it.
// The single-letter keys carry no modifier and so act on plain typing in the window.
const CommandDecl table[] = {
    {C::Print, "Print1", "&Print...", none, 5, false},
    {C::Save, "Save1", "&Save", Qt::CTRL | Qt::Key_S, 6, false},
    {C::Exit, "Exit1", "E&xit", none, -1, false},
    {C::SelectAll, "Selectall1", "Select &All", none, -1, false},
    {C::Copy, "Copy1", "&Copy", Qt::CTRL | Qt::Key_C, 7, false},
    {C::Find, "Find1", "&Find...", Qt::CTRL | Qt::Key_F, 8, false},
    {C::Next, "Next1", "&Next", QKeyCombination(Qt::Key_N), 1, false},
    {C::Previous, "Previous1", "&Previous", QKeyCombination(Qt::Key_P), 0, false},
    {C::Selected, "Selected1", "&Selected", QKeyCombination(Qt::Key_S), 2, false},
    {C::Random, "Random1", "&Random", QKeyCombination(Qt::Key_R), 3, false},
    {C::Flash, "Flash1", "&Flash", QKeyCombination(Qt::Key_F), 4, true},
    {C::All, "All1", "&All", QKeyCombination(Qt::Key_A), -1, false},
    {C::TextColor, "Text1", "&Text...", none, -1, false},
    {C::BackgroundColor, "Background1", "&Background...", none, -1, false},
    {C::DefaultColors, "Default1", "&Default", none, -1, false},
    {C::Font, "Font1", "&Font...", none, 12, false},
    {C::StayOnTop, "Stayontop1", "Stay on top", none, -1, true},
    {C::ToolBar, "Toolbar1", "Tool Bar", none, -1, true},
    {C::StatusBar, "StatusBar2", "Status Bar", none, -1, true},
    {C::HideMenu, "HideMenu", "Hide menu", none, -1, true},
    {C::Comment, "TheComment1", "The &Comment", none, 13, false},
    {C::About, "About1", "&About", none, 14, false},
    {C::ReadMe, "Help2", "&Read me", none, 15, false},
    {C::Kestrane, "Kestrane1", "Kestrane", none, 9, false},
    {C::Brisolet, "Brisolet1", "Brisolet", none, 9, false},
    {C::Umbrawen, "Umbrawen1", "Umbrawen", none, 9, false},
    {C::ShowMenu, "ShowMenu", "Show Menu", none, -1, true},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const CommandDecl> commandTable()
{
    return table;
}

// The id must have a row in the table: the search result is dereferenced without a test for the
// end.
const CommandDecl &commandDecl(Command id)
{
    return *std::find_if(std::begin(table), std::end(table),
                         [id](const CommandDecl &decl) { return decl.id == id; });
}

// Built on the first call and then shared, in the order shown on screen. A bare command becomes an
// entry and a SubmenuDecl a nested menu. A checkable command should stand in one menu only,
// counting the pop-up menu, because checkEntryFactory ties an entry to the first menu it finds:
// HideMenu is listed here and ShowMenu in the pop-up.
const std::vector<MenuDecl> &menuBarLayout()
{
    static const std::vector<MenuDecl> layout = {
        {"&File", {C::Print, C::Save, C::Exit}},
        {"&Edit", {C::SelectAll, C::Copy}},
        {"&Search", {C::Find}},
        {"&Verse", {C::Next, C::Previous, C::Selected, C::Random, C::Flash, C::All}},
        {"&Options",
         {SubmenuDecl{"&Color", 11, {C::TextColor, C::BackgroundColor, C::DefaultColors}}, C::Font,
          C::StayOnTop, C::ToolBar, C::StatusBar, C::HideMenu}},
        {"&Help",
         {C::Comment, C::About, C::ReadMe,
          SubmenuDecl{"&Online resouces...", 10, {C::Kestrane, C::Brisolet, C::Umbrawen}}}},
    };
    return layout;
}

const std::vector<ToolButtonDecl> &toolBarLayout()
{
    static const std::vector<ToolButtonDecl> layout = {
        {C::Previous, "Prev", "Prev"},     {C::Next, "Next", "Next"},
        {C::Selected, "Select", "Select"}, {C::Random, "Random", "Random"},
        {C::Flash, "Flash", "Flash"},
    };
    return layout;
}

const std::vector<std::optional<Command>> &popupMenuLayout()
{
    static const std::vector<std::optional<Command>> layout = {C::SelectAll, C::Copy, std::nullopt,
                                                               C::ShowMenu};
    return layout;
}

// Works in two stages: first an action for each row of the table, then the layouts, which look the
// actions up in the map. The surfaces share the action itself, so enabling or ticking it through
// the returned map shows in each place. A layout that names a command without a row makes at()
// throw std::out_of_range.
std::map<Command, QAction *> placeCommands(QWidget *window, const CommandSurfaces &surfaces,
                                           const std::function<void(Command)> &run)
{
    std::map<Command, QAction *> actions;
    for (const CommandDecl &decl : commandTable()) {
        // The key after a tab: a menu shows it in its shortcut column as it would the shortcut,
        // and a screen reader, which reads the entry's name but not its shortcut, says it too.
        QString text = qs(decl.caption);
        // Save becomes "&Save", a tab and "Ctrl+S" where the platform writes the key so; Print has
        // no shortcut and keeps its bare caption.
        if (decl.shortcut)
            text +=
                QLatin1Char('\t') + QKeySequence(*decl.shortcut).toString(QKeySequence::NativeText);
        auto *action = new QAction(text, window);
        action->setObjectName(qs(decl.name));
        if (decl.image >= 0)
            action->setIcon(commandImage(decl.image));
        action->setCheckable(decl.checkable);
        if (decl.shortcut) {
            action->setShortcut(QKeySequence(*decl.shortcut));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // The lambda outlives this call, so it holds copies of run and the id rather than
        // references. The checked flag of the signal is dropped: a handler that needs the tick
        // must read it from the action, where it has already changed. Calling setChecked from code
        // does not emit triggered and so runs no handler.
        QObject::connect(action, &QAction::triggered, window, [run, id = decl.id] { run(id); });
        window->addAction(action);
        actions[decl.id] = action;
    }

    for (const MenuDecl &menuDecl : menuBarLayout()) {
        QMenu *menu = surfaces.menuBar->addMenu(qs(menuDecl.caption));
        for (const MenuEntry &entry : menuDecl.entries) {
            if (const auto *id = std::get_if<Command>(&entry)) {
                menu->addAction(actions.at(*id));
                continue;
            }
            const auto &sub = std::get<SubmenuDecl>(entry);
            // A submenu's image is used without a test for -1, unlike a command's, so each
            // SubmenuDecl has to name an image.
            QMenu *submenu = menu->addMenu(commandImage(sub.image), qs(sub.caption));
            for (const Command id : sub.items)
                submenu->addAction(actions.at(id));
        }
    }

    // A tool button shows the action's icon text: the short caption, and the hint as its tip.
    for (const ToolButtonDecl &button : toolBarLayout()) {
        // Left unset, the icon text and tip would be derived from the action's text, tab and key
        // included. Setting them leaves the menu text as it is.
        QAction *action = actions.at(button.id);
        action->setIconText(qs(button.caption));
        action->setToolTip(qs(button.hint));
        surfaces.toolBar->addAction(action);
    }

    for (const auto &entry : popupMenuLayout()) {
        if (entry)
            surfaces.popupMenu->addAction(actions.at(*entry));
        else
            surfaces.popupMenu->addSeparator();
    }
    return actions;
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the main window declared once, placed by data, with one action each.
// The bars themselves and which handler runs a command are the window's job.
//
// A command is its caption, shortcut and image; the layouts say where it appears (menu bar, tool
// bar, pop-up menu). The window (Unit1) names each command's handler and needs this file, never
// the other way round.
#pragma once

#include <QKeyCombination>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <variant>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace quorvel {

enum class Command
{
    Print,
    Save,
    Exit,
    SelectAll,
    Copy,
    Find,
    Next,
    Previous,
    Selected,
    Random,
    Flash,
    All,
    TextColor,
    BackgroundColor,
    DefaultColors,
    Font,
    StayOnTop,
    ToolBar,
    StatusBar,
    HideMenu,
    Comment,
    About,
    ReadMe,
    Kestrane,
    Brisolet,
    Umbrawen,
    ShowMenu,
};

struct CommandDecl
{
    Command id;
    const char *name;    // the entry's object name
    const char *caption; // "&" marks the access key
    std::optional<QKeyCombination> shortcut;
    int image; // index into the image list, -1 for none
    bool checkable;
};

struct SubmenuDecl
{
    const char *caption;
    int image;
    std::vector<Command> items;
};

using MenuEntry = std::variant<Command, SubmenuDecl>;

struct MenuDecl
{
    const char *caption;
    std::vector<MenuEntry> entries;
};

struct ToolButtonDecl
{
    Command id;
    const char *caption;
    const char *hint;
};

std::span<const CommandDecl> commandTable();
const CommandDecl &commandDecl(Command id);
const std::vector<MenuDecl> &menuBarLayout();
const std::vector<ToolButtonDecl> &toolBarLayout();
// Entries of the display's pop-up menu; an empty entry is a separator.
const std::vector<std::optional<Command>> &popupMenuLayout();

// Where the commands are placed.
struct CommandSurfaces
{
    QMenuBar *menuBar;
    QToolBar *toolBar;
    QMenu *popupMenu;
};

// Makes one action per command of the table, owned by `window` and added to it so that its
// shortcut works while the menu bar is hidden, and places each on every surface whose layout
// lists it: a checkable action then shows one check mark everywhere. `run` is called with the
// command of each triggered action; which handler that is, is the window's to say.
std::map<Command, QAction *> placeCommands(QWidget *window, const CommandSurfaces &surfaces,
                                           const std::function<void(Command)> &run);

} // namespace quorvel

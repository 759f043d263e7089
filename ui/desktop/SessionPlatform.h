// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the window system the reader runs on, and says what that window system lets a program
// do with its window. Placing and stacking the window is left to WindowPlacement and TForm1.
//
// Remembering the window's place and staying on top are features of the reader, and a Wayland
// compositor gives a program neither: on a Wayland session with an X server at hand (XWayland)
// the reader runs as an X11 client unless the user named a platform.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char *name)>;

// Whether to ask Qt for X11: the session is a Wayland one (XDG_SESSION_TYPE is "wayland" or
// WAYLAND_DISPLAY is set), an X display is named (DISPLAY) and neither QT_QPA_PLATFORM nor a
// -platform argument names a platform.
bool preferX11(const EnvironmentLookup &environment, const QStringList &arguments);

// The program's arguments as handed to the application object: those given, and a request for X11
// (falling back to Wayland) when preferX11 says so. Both stay valid as long as this object.
class StartArguments
{
public:
    StartArguments(int argc, char **argv);
    StartArguments(const StartArguments &) = delete;
    StartArguments &operator=(const StartArguments &) = delete;

    int &count() { return m_count; }
    char **values() { return m_pointers.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<char *> m_pointers;
    int m_count = 0;
};

// Whether the window system lets a program place its window and learn where it is (not so on
// Wayland). Asked only once the application object exists.
bool windowSystemPlacesWindows();
// Whether the window system keeps a window above others when the program asks (not so on
// Wayland). Asked only once the application object exists.
bool windowSystemKeepsWindowsOnTop();

} // namespace quorvel

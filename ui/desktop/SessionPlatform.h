// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the window system the reader runs on, and says what that window system lets a program
// do with its window. Placing and stacking the window is left to WindowPlacement and TForm1.
//
// Remembering the window's place and staying on top are features of the reader, and a Wayland
// compositor gives a program neither: on a Wayland session with an X server at hand (XWayland)
// the reader runs as an X11 client unless the user named a platform, and only when that X server
// answers: a DISPLAY left behind by an X server that is gone would have Qt complain on standard
// error before it fell back to Wayland.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char *name)>;

// Whether an X server answers on the display named by a DISPLAY value.
using DisplayProbe = std::function<bool(const std::string &display)>;

// Whether to ask Qt for X11: the session is a Wayland one (XDG_SESSION_TYPE is "wayland" or
// WAYLAND_DISPLAY is set), an X display is named (DISPLAY) and answers, and neither
// QT_QPA_PLATFORM nor a -platform argument names a platform.
bool preferX11(const EnvironmentLookup &environment, const QStringList &arguments,
               const DisplayProbe &displayAnswers);

// Asks without waiting whether an X server takes connections on a display of this machine
// (":N", ":N.S", "unix:N"): at its socket in socketFolder, or at the abstract socket of the same
// name, where the servers of Linux listen too. A display on another host is not asked, since
// finding the host may take any time, and counts as answering: Qt falls back from it as before. A
// value that names no display does not answer.
bool x11DisplayAnswers(const std::string &display,
                       const std::string &socketFolder = "/tmp/.X11-unix");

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

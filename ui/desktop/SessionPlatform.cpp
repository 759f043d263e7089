// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionPlatform.h"

#include <QGuiApplication>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace quorvel {

namespace {

bool isSet(const std::optional<std::string> &value)
{
    return value && !value->empty();
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace

bool preferX11(const EnvironmentLookup &environment, const QStringList &arguments,
               const DisplayProbe &displayAnswers)
{
    // Qt reads "-platform" and "--platform" alike.
    for (const QString &argument : arguments) {
        if (argument == QStringLiteral("-platform") || argument == QStringLiteral("--platform"))
            return false;
    }
    if (isSet(environment("QT_QPA_PLATFORM")))
        return false;
    const bool waylandSession =
        environment("XDG_SESSION_TYPE") == "wayland" || isSet(environment("WAYLAND_DISPLAY"));
    if (!waylandSession)
        return false;
    const std::optional<std::string> display = environment("DISPLAY");
    return isSet(display) && displayAnswers(*display);
}

bool x11DisplayAnswers(const std::string &display, const std::string &socketFolder)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true;
    const std::string screen = display.substr(colon + 1);
    const std::string number = screen.substr(0, screen.find('.'));
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string path = socketFolder + "/X" + number;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte for the abstract name's leading zero.
    if (path.size() + 1 >= sizeof(address.sun_path))
        return false;
    const auto takesConnection = [&](bool abstract) {
        std::memset(address.sun_path, 0, sizeof(address.sun_path));
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return false;
        // A local connection is taken or refused at once; one that would have to wait for a
        // server busy accepting others still has a server behind it.
        const int result = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), length);
        const bool taken = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
        ::close(socket);
        return taken;
    };
    return takesConnection(false) || takesConnection(true);
}

StartArguments::StartArguments(int argc, char **argv)
{
    QStringList given;
    for (int i = 0; i < argc; ++i) {
        m_arguments.emplace_back(argv[i]);
        given.append(QString::fromLocal8Bit(argv[i]));
    }
    const auto environment = [](const char *name) -> std::optional<std::string> {
        const char *value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // An X server that stops between the question and Qt's connection still leaves Wayland to
    // fall back on. An argument, unlike a variable, is not handed down to the programs the
    // reader opens Read me and web pages with.
    if (preferX11(environment, given.mid(1),
                  [](const std::string &display) { return x11DisplayAnswers(display); })) {
        m_arguments.emplace_back("-platform");
        m_arguments.emplace_back("xcb;wayland");
    }
    for (std::string &argument : m_arguments)
        m_pointers.push_back(argument.data());
    m_count = static_cast<int>(m_arguments.size());
    m_pointers.push_back(nullptr);
}

bool windowSystemPlacesWindows()
{
    return !onWayland();
}

bool windowSystemKeepsWindowsOnTop()
{
    return !onWayland();
}

} // namespace quorvel

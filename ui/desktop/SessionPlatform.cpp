// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionPlatform.h"

#include <QGuiApplication>

#include <cstdlib>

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

bool preferX11(const EnvironmentLookup &environment, const QStringList &arguments)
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
    return waylandSession && isSet(environment("DISPLAY"));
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
    // An X server named but gone leaves Wayland to fall back on. An argument, unlike a variable,
    // is not handed down to the programs the reader opens Read me and web pages with.
    if (preferX11(environment, given.mid(1))) {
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

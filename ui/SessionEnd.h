// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Closes the main window, as its close box does, when the session ends the reader: on SIGTERM,
// SIGHUP or SIGINT, and when the application is told to quit. What closing saves is the window's.
#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;
class QWidget;

namespace quorvel {

class SessionEnd final : public QObject
{
    Q_OBJECT

public:
    // The signals a logout, a service manager or a terminal sends to end a program.
    static constexpr std::array<int, 3> endingSignals = {SIGTERM, SIGHUP, SIGINT};

    // Takes over the ending signals for this window until destroyed, but for those its starter
    // chose to ignore. One at a time.
    explicit SessionEnd(QWidget &window, QObject *parent = nullptr);
    // Gives the signals it took back their default actions.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

private:
    void readSignals();
    void closeWindow();

    QWidget &m_window;
    // The signal handler writes to the first socket; the event loop reads the second.
    std::array<int, 2> m_sockets = {-1, -1};
    std::array<bool, endingSignals.size()> m_taken = {};
    QSocketNotifier *m_notifier = nullptr;
    bool m_closing = false;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the reader when its session ends it: on SIGTERM, SIGHUP or SIGINT, and when the application
// is told to quit. Nothing then waits for an answer; what ending saves, and how, is the window's.
#pragma once

#include <QObject>

#include <array>
#include <chrono>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace quorvel {

class SessionEnd final : public QObject
{
    Q_OBJECT

public:
    // The signals a logout, a service manager or a terminal sends to end a program.
    static constexpr std::array<int, 3> endingSignals = {SIGTERM, SIGHUP, SIGINT};
    // Signals that come this soon after the first are the same request: a service manager ending
    // a login session sends SIGTERM and, right after it, SIGHUP.
    static constexpr std::chrono::milliseconds togetherWithin{1000};

    // Takes over the ending signals until destroyed, but for those its starter chose to ignore.
    // One at a time. endSession saves what is to be kept and closes the window, with nobody there
    // to answer a question; every event loop, a modal window's too, then ends. Signals that come
    // together ask for one ending. A signal that comes later, before that ending has finished,
    // ends the program at once, whatever it is doing (a save to a stalled disk, an event loop
    // that never looks); one that comes after it has finished changes nothing.
    explicit SessionEnd(std::function<void()> endSession, QObject *parent = nullptr);
    // Gives the signals it took back their default actions; after a finished ending they stay
    // ignored instead, so that a late signal cannot kill a program that has saved and is on its way
    // out.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

private:
    void readSignals();
    void end();

    std::function<void()> m_endSession;
    // The signal handler writes to the first socket; the event loop reads the second.
    std::array<int, 2> m_sockets = {-1, -1};
    std::array<bool, endingSignals.size()> m_taken = {};
    QSocketNotifier *m_notifier = nullptr;
    bool m_ending = false;
};

} // namespace quorvel

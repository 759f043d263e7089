// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quorvel {

namespace {

// Written by the signal handler, which may run at any moment and may only do async-signal-safe
// things: one write to a non-blocking socket, and sigaction().
volatile std::sig_atomic_t signalSocket = -1;

extern "C" void onEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full socket already holds a request to end; this one adds nothing.
    if (::write(signalSocket, &byte, 1) < 0) {
    }
    // The ending may hang (a modal window, a print job, a save to a stalled disk), and whoever
    // sends a second signal has stopped waiting: from now on each ending signal this handler took
    // does what it does by default, which is to end the program at once.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (const int ending : SessionEnd::endingSignals) {
        struct sigaction current = {};
        if (::sigaction(ending, nullptr, &current) == 0 && current.sa_handler == onEndingSignal)
            ::sigaction(ending, &byDefault, nullptr);
    }
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> endSession, QObject *parent)
    : QObject(parent), m_endSession(std::move(endSession))
{
    if (signalSocket != -1)
        throw std::logic_error("only one window at a time can take the ending signals");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_sockets.data()) != 0)
        throw std::system_error(errno, std::generic_category(), "socketpair");
    signalSocket = m_sockets[0];

    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readSignals);

    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        // A signal ignored by whoever started the reader (nohup ignores SIGHUP) stays ignored.
        struct sigaction old = {};
        ::sigaction(endingSignals[i], nullptr, &old);
        m_taken[i] = old.sa_handler != SIG_IGN;
        if (m_taken[i])
            ::sigaction(endingSignals[i], &action, nullptr);
    }

    // The session manager's order to end, and any other way out of the event loop, ends here.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionEnd::end);
}

SessionEnd::~SessionEnd()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        if (m_taken[i])
            ::sigaction(endingSignals[i], &action, nullptr);
    }
    signalSocket = -1;
    delete m_notifier;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void SessionEnd::readSignals()
{
    // Signals that came together, before the event loop looked, ask for one ending.
    char bytes[64];
    while (::read(m_sockets[1], bytes, sizeof bytes) > 0) {
    }
    end();
}

void SessionEnd::end()
{
    if (m_ending)
        return;
    m_ending = true;
    m_endSession();
    // A question or a notice left open would keep its own event loop running, and the program
    // with it, with nobody there to answer. Every running loop ends now, and a loop begun after
    // this one returns at once.
    QCoreApplication::exit(0);
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace quorvel {

namespace {

// Written by the signal handler, which may run at any moment and may only do async-signal-safe
// things: one write to a non-blocking socket.
volatile std::sig_atomic_t signalSocket = -1;

extern "C" void onEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full socket already holds a request to close; this one adds nothing.
    if (::write(signalSocket, &byte, 1) < 0) {
    }
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(QWidget &window, QObject *parent) : QObject(parent), m_window(window)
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
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionEnd::closeWindow);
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
    // Every signal that came since the last look is taken at once: a second one while the
    // window closes asks for nothing more.
    char bytes[64];
    while (::read(m_sockets[1], bytes, sizeof bytes) > 0) {
    }
    closeWindow();
}

void SessionEnd::closeWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    m_window.close();
}

} // namespace quorvel

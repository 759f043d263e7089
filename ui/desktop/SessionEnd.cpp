// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quorvel {

namespace {

// Shared with the signal handler, which may run at any moment, on any thread, and may only do
// async-signal-safe things: read the clock, one write to a non-blocking socket, sigaction(),
// raise() and lock-free atomics.
volatile std::sig_atomic_t signalSocket = -1;

// When the first ending signal came, on the monotonic clock in nanoseconds; noSignalYet before,
// endingFinished once the ending has run to its end.
constexpr std::int64_t noSignalYet = 0;
constexpr std::int64_t endingFinished = -1;
std::atomic<std::int64_t> firstSignalAt{noSignalYet};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

std::int64_t monotonicNow()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Never noSignalYet or endingFinished: the clock counts from the machine's start.
    return std::max<std::int64_t>(std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec, 1);
}

extern "C" void onEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    const std::int64_t now = monotonicNow();
    std::int64_t first = noSignalYet;
    if (firstSignalAt.compare_exchange_strong(first, now)) {
        // The first signal asks the event loop for the ending; the socket is empty, and stays
        // open for as long as the signals lead here.
        const char byte = static_cast<char>(signalNumber);
        if (::write(signalSocket, &byte, 1) < 0) {
        }
    } else if (first != endingFinished &&
               now - first >= std::chrono::nanoseconds(SessionEnd::togetherWithin).count()) {
        // The ending may hang (a print job, a save to a stalled disk), or the event loop may
        // never have looked, and whoever sends another signal this long after the first has
        // stopped waiting: this one does what it does by default, which is to end the program
        // at once. It is blocked while its handler runs, and comes as soon as the handler returns.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(signalNumber, &byDefault, nullptr);
        ::raise(signalNumber);
    }
    // Otherwise it came together with the first one, whose ending it joins, or after the ending
    // had finished, when the program is on its way out with what it saved.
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
    firstSignalAt = noSignalYet;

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
    action.sa_handler = firstSignalAt == endingFinished ? SIG_IGN : SIG_DFL;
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
    firstSignalAt = endingFinished;
    // A question or a notice left open would keep its own event loop running, and the program
    // with it, with nobody there to answer. Every running loop ends now, and a loop begun after
    // this one returns at once.
    QCoreApplication::exit(0);
}

} // namespace quorvel

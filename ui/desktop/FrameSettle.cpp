// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameSettle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace quorvel {
namespace {

class UpdateRequestWatch : public QObject
{
public:
    explicit UpdateRequestWatch(QWindow *window) : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~UpdateRequestWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    bool arrived() const { return m_arrived; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest)
            m_arrived = true;
        return false;
    }

private:
    QPointer<QWindow> m_window;
    bool m_arrived = false;
};

} // namespace

bool settleFrames(QWindow *window, std::chrono::milliseconds bound)
{
    if (!window || !window->isExposed() ||
        !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return true;
    const QDeadlineTimer deadline(bound);
    const UpdateRequestWatch watch(window);
    window->requestUpdate();
    while (!watch.arrived() && !deadline.hasExpired() && window->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
    // Qt commits one more frame as it delivers the request, and its answer is a frame's time
    // away: closing now is closing while no answer is being taken in.
    return watch.arrived();
}

} // namespace quorvel

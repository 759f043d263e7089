// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameSettle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quorvel {
namespace {

// Latches the first UpdateRequest seen at one window. The filter only looks on: it returns false,
// so the window still handles the event itself.
class UpdateRequestWatch : public QObject
{
public:
    explicit UpdateRequestWatch(QWindow *window) : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~UpdateRequestWatch() override
    {
        // The QPointer turns null if the window is destroyed while the watch lives, so the filter
        // is taken off a living window only.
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

bool settleFrames(QWidget *widget, std::chrono::milliseconds bound)
{
    QWindow *window = widget ? widget->windowHandle() : nullptr;
    if (!window || !window->isExposed() ||
        !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return true;
    // Comes before the request, so that answering it paints nothing. Updates stay off on return,
    // after a timeout too.
    widget->setUpdatesEnabled(false);
    const QDeadlineTimer deadline(bound);
    // Installed before requestUpdate, so the event cannot slip by unseen.
    const UpdateRequestWatch watch(window);
    window->requestUpdate();
    // A window that stops being exposed ends the wait early, and the result is then false unless
    // the request had arrived.
    while (!watch.arrived() && !deadline.hasExpired() && window->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
    return watch.arrived();
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Adapters.h"

#include <QTimer>

namespace quorvel {

QtPacingTimer::QtPacingTimer(QTimer *timer) : m_timer(timer)
{
    // The adapter is no QObject, so the timer serves as the context object. The connection
    // therefore doesn't end with the adapter, and the handle is kept for the destructor.
    m_tickConnection = QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
        // Calling an empty std::function throws, so ticks before a handler is set are dropped.
        if (m_onTick)
            m_onTick();
    });
}

QtPacingTimer::~QtPacingTimer()
{
    QObject::disconnect(m_tickConnection);
}

bool QtPacingTimer::enabled() const
{
    return m_timer->isActive();
}

void QtPacingTimer::setEnabled(bool enabled)
{
    // Starting a running QTimer would begin its interval anew, and the handler below must hear
    // only of real changes.
    if (enabled == m_timer->isActive())
        return;
    if (enabled)
        m_timer->start();
    else
        m_timer->stop();
    // Told last, so enabled() already gives the new state inside the handler.
    if (m_onEnabledChanged)
        m_onEnabledChanged(enabled);
}

int QtPacingTimer::interval() const
{
    return m_timer->interval();
}

void QtPacingTimer::setInterval(int milliseconds)
{
    // QTimer restarts on any new interval; the same interval must leave the count alone.
    if (milliseconds != m_timer->interval())
        m_timer->setInterval(milliseconds);
}

void QtPacingTimer::setTickHandler(std::function<void()> handler)
{
    m_onTick = std::move(handler);
}

std::optional<std::string> QtInputBox::ask(const std::string &caption, const std::string &prompt,
                                           const std::string &initialAnswer)
{
    const auto answer =
        m_dialogs.askText(m_parent, QString::fromStdString(caption), QString::fromStdString(prompt),
                          QString::fromStdString(initialAnswer));
    // No answer stays distinct from an empty one, which is returned as an empty string.
    if (!answer)
        return std::nullopt;
    return answer->toStdString();
}

void QtMessageBox::show(const std::string &text, const std::string &caption)
{
    // The dialogs take the caption before the text, the reverse of this method's order.
    m_dialogs.message(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quorvel {

namespace {

// A widget that screen readers meet as a notification.
class NotificationWidget final : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// Qt calls this with the object's class name, then with its base classes' names until an interface
// comes back; null leaves the object to Qt's other factories.
QAccessibleInterface *notificationInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(NotificationWidget::staticMetaObject.className()) &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

QtAnnouncer::QtAnnouncer(QWidget *window, QWidget *statusBar, QWidget *page)
    : QObject(window), m_window(window), m_page(page)
{
    // The static runs the installation once per process, however many announcers are made, and
    // before any notification exists to be asked for its interface.
    static const bool installed = [] {
        QAccessible::installFactory(notificationInterface);
        return true;
    }();
    Q_UNUSED(installed);
    for (QWidget *&notification : m_notifications) {
        notification = new NotificationWidget(statusBar);
        notification->setObjectName(QStringLiteral("Announcement"));
        // It takes no room and no focus: only a screen reader knows it is there.
        notification->setFixedSize(0, 0);
        notification->setFocusPolicy(Qt::NoFocus);
    }
    m_window->installEventFilter(this);
}

// The first call queues one delivery for the next turn of the event loop; later calls before it
// only add to the list, so "Verse 12" and "Marked!" are spoken as "Verse 12. Marked!".
void QtAnnouncer::announce(std::string_view text)
{
    // A new command's words replace those still waiting for the window to come back.
    if (!m_deliveryQueued)
        m_pending.clear();
    // A string_view need not end in a null, hence the explicit length.
    m_pending << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    // The flag drops before deliver(), so an announcement made by a slot on spoken() queues a
    // delivery of its own.
    QTimer::singleShot(0, this, [this] {
        m_deliveryQueued = false;
        deliver();
    });
}

void QtAnnouncer::setPlace(std::string_view place)
{
    const QString named = QString::fromUtf8(place.data(), static_cast<qsizetype>(place.size()));
    m_page->setAccessibleName(named + QStringLiteral(" on show"));
    m_page->setAccessibleDescription(QStringLiteral(
        "The Vashendral reader. Down and Up scroll, N and P step through the verses."));
}

bool QtAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    // After the screen reader has spoken the window and its focus.
    if (watched == m_window && event->type() == QEvent::WindowActivate && !m_pending.isEmpty())
        QTimer::singleShot(0, this, [this] { deliver(); });
    return false;
}

// While the window is inactive the words stay pending, and eventFilter() tries again on
// activation. If both timers fire, the second finds the list empty.
void QtAnnouncer::deliver()
{
    if (m_pending.isEmpty() || !m_window->isActiveWindow())
        return;
    QStringList words;
    for (const QString &part : std::as_const(m_pending)) {
        QString sentence = part.trimmed();
        if (!sentence.isEmpty() && !sentence.back().isPunct())
            sentence += QLatin1Char('.');
        words << sentence;
    }
    m_pending.clear();
    const QString spokenWords = words.join(QLatin1Char(' '));
    // Alternates 1, 0, 1; switched before spoken() so that notification() already answers with the
    // new carrier.
    m_last = 1 - m_last;
    QWidget *notification = m_notifications[m_last];
    // The name must be in place before the show event makes a screen reader ask for it.
    notification->setAccessibleName(spokenWords);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit spoken(spokenWords);
}

} // namespace quorvel

#include "QtAnnouncer.moc"

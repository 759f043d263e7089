// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gets the reader's announcements to a screen reader over the accessibility bus.
// What is announced, and when, is the core's business.
//
// Qt 6.4 has no announcement event. A screen reader speaks a notification when it comes on
// show, so each announcement names a small notification and shows it again; a newer one cuts the
// older off. Held in the status bar, it is read as a status message, without the word
// "notification" before it. A later Qt's announcement event can take its place here alone.
#pragma once

#include "Announcer.h"

#include <QObject>
#include <QString>

class QWidget;

namespace quorvel {

class QtAnnouncer final : public QObject, public Announcer
{
    Q_OBJECT

public:
    // window: the window that must be active for the words to be heard; statusBar: its status
    // bar, which holds the notification whether it is shown or not; page: the panel that holds
    // the keyboard focus while the reader reads, named after what is on show.
    QtAnnouncer(QWidget *window, QWidget *statusBar, QWidget *page);

    void announce(std::string_view text) override;
    void setPlace(std::string_view place) override;

    // The notification that carried the last words.
    QWidget *notification() const { return m_notifications[m_last]; }

signals:
    // The words the notification has just been shown with.
    void spoken(const QString &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deliver();

    QWidget *m_window;
    QWidget *m_page;
    // Two, taken in turn: a screen reader reads a notification's name when it gets round to it,
    // and a single one renamed by then would have it read the newer words twice and the older
    // not at all.
    QWidget *m_notifications[2] = {};
    int m_last = 0;
    // Announcements of one command, spoken together once it is done; kept while the window is
    // not active, since the screen reader speaks the window's own name and focus when it comes
    // back, cutting off whatever it was saying.
    QStringList m_pending;
    bool m_deliveryQueued = false;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The core's pacing timer, input box and message box over Qt.
// What the reader does with them is the core's business.
#pragma once

#include "Dialogs.h"
#include "PacingTimer.h"
#include "Prompts.h"

#include <QMetaObject>
#include <functional>

class QTimer;
class QWidget;

namespace quorvel {

class QtPacingTimer final : public PacingTimer
{
public:
    explicit QtPacingTimer(QTimer *timer);
    // The timer may outlive the adapter (the window's timer is its child); its ticks then stop
    // here.
    ~QtPacingTimer() override;
    QtPacingTimer(const QtPacingTimer &) = delete;
    QtPacingTimer &operator=(const QtPacingTimer &) = delete;

    bool enabled() const override;
    void setEnabled(bool enabled) override;
    int interval() const override;
    void setInterval(int milliseconds) override;
    void setTickHandler(std::function<void()> handler) override;

    // Told whenever flash mode goes on or off, so the window can show it.
    void setEnabledChangedHandler(std::function<void(bool)> handler)
    {
        m_onEnabledChanged = std::move(handler);
    }

private:
    QTimer *m_timer;
    QMetaObject::Connection m_tickConnection;
    std::function<void()> m_onTick;
    std::function<void(bool)> m_onEnabledChanged;
};

class QtInputBox final : public InputBox
{
public:
    QtInputBox(Dialogs &dialogs, QWidget *parent) : m_dialogs(dialogs), m_parent(parent) {}
    std::optional<std::string> ask(const std::string &caption, const std::string &prompt,
                                   const std::string &initialAnswer) override;

private:
    Dialogs &m_dialogs;
    QWidget *m_parent;
};

// Notices from the core have no owner window.
class QtMessageBox final : public MessageBox
{
public:
    explicit QtMessageBox(Dialogs &dialogs) : m_dialogs(dialogs) {}
    void show(const std::string &text, const std::string &caption) override;

private:
    Dialogs &m_dialogs;
};

} // namespace quorvel

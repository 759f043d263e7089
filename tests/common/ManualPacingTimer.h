// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A pacing timer driven by hand, for tests, fuzz targets and benchmarks: no clock of its own, so
// ticks come only when the caller moves its time on. The window's real timer lives in ui/.
#pragma once

#include "PacingTimer.h"

#include <functional>

namespace quorvel {

// A timer driven by hand: advance() moves its clock on and delivers the ticks that fall due.
class ManualPacingTimer final : public PacingTimer
{
public:
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override
    {
        if (enabled && !m_enabled)
            m_elapsed = 0;
        m_enabled = enabled;
    }
    int interval() const override { return m_interval; }
    void setInterval(int milliseconds) override
    {
        if (milliseconds == m_interval)
            return;
        m_interval = milliseconds;
        m_elapsed = 0;
    }
    void setTickHandler(std::function<void()> handler) override { m_onTick = std::move(handler); }

    // Milliseconds since the count last started.
    long long elapsed() const { return m_elapsed; }

    void advance(long long milliseconds)
    {
        while (m_enabled && m_interval > 0 && m_elapsed + milliseconds >= m_interval) {
            milliseconds -= m_interval - m_elapsed;
            m_elapsed = 0;
            if (m_onTick)
                m_onTick(); // may change the interval or stop the timer
        }
        if (m_enabled)
            m_elapsed += milliseconds;
    }

private:
    bool m_enabled = false;
    int m_interval = 1000;
    long long m_elapsed = 0;
    std::function<void()> m_onTick;
};

} // namespace quorvel

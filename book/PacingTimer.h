// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timer that flash mode runs on, as the reader sees it: on or off, an interval, and ticks.
// Who counts the milliseconds is left to the implementation; the window uses a real timer.
#pragma once

#include <functional>
#include <limits>

namespace quorvel {

class PacingTimer
{
public:
    // The largest interval any implementation must accept, in milliseconds.
    static constexpr int maxInterval = std::numeric_limits<int>::max();

    virtual ~PacingTimer() = default;

    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual int interval() const = 0;
    // A different interval while enabled restarts the count from zero; the same one changes
    // nothing.
    virtual void setInterval(int milliseconds) = 0;
    virtual void setTickHandler(std::function<void()> handler) = 0;
};

} // namespace quorvel

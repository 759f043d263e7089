// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reports the frame an X11 window manager draws around one window, from _NET_FRAME_EXTENTS, and
// whether it has maximized the window. What to do with either is the caller's business; other
// platforms have no watcher.
//
// The frame is read from the window's property each time the window manager sets or changes it.
#pragma once

#include <QMargins>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel {

class FrameExtentsWatcher
{
public:
    virtual ~FrameExtentsWatcher() = default;

    // A watcher for `window`, or none when the application does not run on X11 or the window
    // manager does not publish frame extents. `onChange` is called from the event loop, never
    // from inside the native event dispatch.
    static std::unique_ptr<FrameExtentsWatcher> create(QWidget *window,
                                                       std::function<void(QMargins)> onChange);

    // The extents set on the window now, if any, in the window's device-independent pixels.
    virtual std::optional<QMargins> current() const = 0;

    // Whether the window manager sizes the window itself now (maximized either way, or full
    // screen), as _NET_WM_STATE says at this moment.
    virtual bool sizedByWindowManager() const = 0;
};

} // namespace quorvel

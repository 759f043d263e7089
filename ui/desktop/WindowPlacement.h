// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the main window's saved outer frame, made safe, onto a screen and keeps it as asked.
// Reading and writing the saved numbers is the settings' business.
//
// The inner window is sized so that the outer frame is what was asked, however late the window
// manager reports the frame it draws.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel {

class FrameExtentsWatcher;

// The largest value a saved position or size is taken at; anything beyond is clamped to it
// before any arithmetic, so that no sum of two of them overflows.
inline constexpr int geometryLimit = 100000;

// How long after a window is first exposed a Wayland compositor's answer to its showing is
// awaited: a round trip, well under this even on a loaded machine, and too soon for a hand to
// have begun dragging an edge.
inline constexpr int compositorAnswerMilliseconds = 1000;

// The saved outer frame (left, top, width, height), each value clamped into a sane range first:
// positions into [-geometryLimit, geometryLimit], sizes into [minimum, geometryLimit].
QRect saneOuterRect(int left, int top, int width, int height, QSize minimum);

// A rectangle that lies off every screen's usable area is moved onto the nearest one; one larger
// than all the screens together is shrunk to them. Without screens it comes back unchanged.
QRect placeOnScreens(QRect wanted, const QList<QRect> &areas, QSize minimum);

// The bookkeeping of one window's outer frame, apart from any window: what the outer frame should
// be, what the window manager said of its frame, and which inner geometry to ask for.
class FrameTracker
{
public:
    explicit FrameTracker(QRect wantedOuter = {}) : m_wanted(wantedOuter) {}

    // Starts again from an outer frame; the frame already reported stays known.
    void setWantedOuter(QRect outer);
    QRect wantedOuter() const { return m_wanted; }

    // The inner geometry that gives the wanted outer frame with the frame known so far (none
    // known: the outer frame itself, for the window manager to put its frame around).
    QRect innerForWanted() const;

    // The window manager reported its frame. Returns the inner geometry to ask for when the frame
    // is new or changed, so that the outer frame stays as wanted; nothing when it is the same.
    std::optional<QRect> frameReported(QMargins frame);

    // The inner window now has this geometry. While a requested geometry is on its way, other
    // geometries are the window manager's own steps and change nothing; afterwards a move or a
    // resize (by the user) becomes the new wanted outer frame.
    void innerChanged(QRect inner);

    // The window manager has begun or stopped sizing the window itself (maximized or full screen).
    // Meanwhile nothing is asked of the window and nothing it reports changes the wanted outer
    // frame, which stays the normal one the window comes back to.
    void setSizedByWindowManager(bool sized);
    bool sizedByWindowManager() const { return m_sizedByWindowManager; }

    bool frameKnown() const { return m_frame.has_value(); }
    // The frame is known and the inner geometry last asked for has arrived.
    bool settled() const { return m_frame.has_value() && !m_requested; }
    QMargins frame() const { return m_frame.value_or(QMargins()); }
    // The outer frame around an inner geometry: the wanted one until a frame is known.
    QRect outerAround(QRect inner) const;
    // The outer frame the window has in its normal state: around the inner geometry, or the
    // wanted one while the window manager sizes the window.
    QRect normalOuter(QRect inner) const;

private:
    QRect m_wanted;
    std::optional<QMargins> m_frame;
    std::optional<QRect> m_requested;
    bool m_sizedByWindowManager = false;
};

// The inner geometry of a window of inner size `inner` whose outer frame, `frame` around it, is
// centred on `screen`.
QRect centredInner(QSize inner, QMargins frame, QRect screen);

// Keeps a top-level window's outer frame where it is asked to be. On X11 with a window manager
// that publishes _NET_FRAME_EXTENTS the frame comes from that property as soon as it is set or
// changed; elsewhere from Qt's frame margins each time the window moves, resizes or shows. While
// the window manager has the window maximized or full screen, the window is left as it made it.
// Where the window system does not let a program place its window (Wayland), only the size is
// kept, and the place is given back as it was asked.
//
// A tiling compositor sizes the window to its tile; Qt 6.4 keeps the tiled states it says so with
// to itself, and tells only the size. The compositor answers the window's first showing with the
// size it lays the window out at: a floating window gets the size it asked for, a tile another
// one. A window given another size in that answer is laid out by the compositor for as long as it
// shows, like a maximized one: its tiles are never taken as the reader's size. Later changes to a
// window that got its own size are the user's (dragging an edge), as before.
class WindowPlacement final : public QObject
{
    Q_OBJECT

public:
    explicit WindowPlacement(QWidget *window);
    ~WindowPlacement() override;

    // Places the window's outer frame at `outer` (clamped and put onto a screen first). Before the
    // window is shown, or while it is hidden, it takes effect when it is shown.
    void restore(QRect outer);
    // The same, and once the window stands there, hands it to the window manager in `states`
    // (maximized or full screen), which then knows the place and size a restore goes back to.
    void restore(QRect outer, Qt::WindowStates states);
    // The outer frame in the window's normal state: as it is now, or, while the window manager
    // has the window maximized or full screen, the one it comes back to. This is what is saved:
    // a maximized frame saved as a normal one would come back as a window covering the screen
    // that no restore makes smaller.
    QRect normalOuterGeometry() const;
    const FrameTracker &tracker() const { return m_tracker; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameReported(QMargins frame);
    void askForInner(QRect inner);
    // Asks the window manager (or, without one that says, the window) whether it sizes the
    // window now, and tells the tracker.
    bool checkSizedByWindowManager();
    // A size arriving in the compositor's answer to the window's showing that is not the one the
    // window asked for is a tile (Wayland only).
    void checkCompositorAnswer();
    void applyStatesOnceSettled();
    // The inner geometry as the tracker reckons it: where the window system puts it, or, where it
    // does not say, inside a frame at the origin.
    QRect innerGeometry() const;

    QWidget *m_window;
    FrameTracker m_tracker;
    std::unique_ptr<FrameExtentsWatcher> m_extents;
    Qt::WindowStates m_statesAfterPlacing;
    bool m_placesWindows;
    QPoint m_positionAsRead;
    // Since the window was first exposed in this showing, while the compositor's answer to it may
    // still come (Wayland only).
    QElapsedTimer m_sinceExposed;
    bool m_laidOutByCompositor = false;
};

// Centres a window's outer frame on its screen each time it is shown, and again when the window
// manager reports the frame it drew. The window keeps its size.
class ScreenCentring final : public QObject
{
    Q_OBJECT

public:
    explicit ScreenCentring(QWidget *window);
    ~ScreenCentring() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centre(QMargins frame);

    QWidget *m_window;
    std::unique_ptr<FrameExtentsWatcher> m_extents;
};

} // namespace quorvel

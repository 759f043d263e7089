// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "FrameExtents.h"
#include "SessionPlatform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quorvel {

namespace {

// The frame drawn around the window as far as it is known: from the window manager's own word
// where a watcher hears it, else from Qt's idea of the window's frame.
std::optional<QMargins> knownFrame(const FrameExtentsWatcher *extents, const QWidget *window)
{
    if (extents)
        return extents->current();
    if (const QWindow *handle = window->windowHandle())
        return handle->frameMargins();
    return std::nullopt;
}

} // namespace

QRect saneOuterRect(int left, int top, int width, int height, QSize minimum)
{
    const auto position = [](int value) {
        return std::clamp(value, -geometryLimit, geometryLimit);
    };
    const auto size = [](int value, int least) {
        return std::clamp(value, std::min(least, geometryLimit), geometryLimit);
    };
    return QRect(position(left), position(top), size(width, minimum.width()),
                 size(height, minimum.height()));
}

QRect placeOnScreens(QRect wanted, const QList<QRect> &areas, QSize minimum)
{
    if (areas.isEmpty())
        return wanted;
    QRect desktop;
    for (const QRect &area : areas)
        desktop = desktop.united(area);
    wanted.setSize(wanted.size().boundedTo(desktop.size()).expandedTo(minimum));
    const QRect *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const QRect &area : areas) {
        if (area.intersects(wanted))
            return wanted;
        const QPoint d = area.center() - wanted.center();
        const qint64 distance = qint64{d.x()} * d.x() + qint64{d.y()} * d.y();
        if (!nearest || distance < nearestDistance) {
            nearest = &area;
            nearestDistance = distance;
        }
    }
    const QRect area = *nearest;
    wanted.setSize(wanted.size().boundedTo(area.size()).expandedTo(minimum));
    wanted.moveLeft(std::clamp(wanted.left(), area.left(),
                               std::max(area.left(), area.right() - wanted.width() + 1)));
    wanted.moveTop(std::clamp(wanted.top(), area.top(),
                              std::max(area.top(), area.bottom() - wanted.height() + 1)));
    return wanted;
}

QRect centredInner(QSize inner, QMargins frame, QRect screen)
{
    QRect outer(QPoint(), inner.grownBy(frame));
    outer.moveCenter(screen.center());
    return outer.marginsRemoved(frame);
}

void FrameTracker::setWantedOuter(QRect outer)
{
    m_wanted = outer;
    m_requested.reset();
    if (m_frame)
        m_requested = innerForWanted();
}

QRect FrameTracker::innerForWanted() const
{
    return m_wanted.marginsRemoved(frame());
}

void FrameTracker::setSizedByWindowManager(bool sized)
{
    m_sizedByWindowManager = sized;
    // A request sent before the window manager took over is answered by its own geometry.
    if (sized)
        m_requested.reset();
}

std::optional<QRect> FrameTracker::frameReported(QMargins frame)
{
    // The frame of a maximized window is not the one of its normal state: it is not kept.
    if (m_sizedByWindowManager || m_frame == frame)
        return std::nullopt;
    m_frame = frame;
    m_requested = innerForWanted();
    return m_requested;
}

void FrameTracker::innerChanged(QRect inner)
{
    if (m_sizedByWindowManager)
        return;
    if (m_requested) {
        if (inner == *m_requested)
            m_requested.reset();
        return;
    }
    if (m_frame)
        m_wanted = inner.marginsAdded(*m_frame);
}

QRect FrameTracker::outerAround(QRect inner) const
{
    if (!m_frame)
        return m_wanted;
    return inner.marginsAdded(*m_frame);
}

QRect FrameTracker::normalOuter(QRect inner) const
{
    return m_sizedByWindowManager ? m_wanted : outerAround(inner);
}

WindowPlacement::WindowPlacement(QWidget *window)
    : QObject(window), m_window(window), m_placesWindows(windowSystemPlacesWindows())
{
    m_extents =
        FrameExtentsWatcher::create(window, [this](QMargins frame) { frameReported(frame); });
    window->installEventFilter(this);
}

WindowPlacement::~WindowPlacement() = default;

void WindowPlacement::restore(QRect outer)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    QRect wanted = placeOnScreens(outer, areas, m_window->minimumSize());
    if (!m_placesWindows) {
        // The window system neither says nor lets choose where the window is: the place is kept
        // as read, for a session that can use it, and only the size applies. The frame is then
        // reckoned at the origin.
        m_positionAsRead = outer.topLeft();
        wanted.moveTopLeft(QPoint());
    }
    m_tracker.setWantedOuter(wanted);
    const QRect inner = m_tracker.innerForWanted();
    if (m_tracker.frameKnown()) {
        askForInner(inner);
        return;
    }
    // With no frame known yet, the position names the frame's corner and the window manager
    // puts its frame there; the size is mended once the frame is reported.
    m_window->resize(inner.size());
    if (m_placesWindows)
        m_window->move(inner.topLeft());
}

void WindowPlacement::restore(QRect outer, Qt::WindowStates states)
{
    m_statesAfterPlacing = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    m_window->setWindowState(m_window->windowState() & ~m_statesAfterPlacing);
    restore(outer);
}

void WindowPlacement::applyStatesOnceSettled()
{
    // Without a window manager's word on the frame, the window is placed as soon as it shows.
    if (!m_statesAfterPlacing || (m_extents && !m_tracker.settled()))
        return;
    const Qt::WindowStates states = m_statesAfterPlacing;
    m_statesAfterPlacing = {};
    m_window->setWindowState(m_window->windowState() | states);
}

QRect WindowPlacement::normalOuterGeometry() const
{
    QRect outer = m_tracker.normalOuter(innerGeometry());
    if (!m_placesWindows)
        outer.moveTopLeft(m_positionAsRead);
    return outer;
}

QRect WindowPlacement::innerGeometry() const
{
    if (m_placesWindows)
        return m_window->geometry();
    const QMargins frame = m_tracker.frame();
    return QRect(QPoint(frame.left(), frame.top()), m_window->size());
}

bool WindowPlacement::checkSizedByWindowManager()
{
    const bool sized =
        m_laidOutByCompositor ||
        (m_extents ? m_extents->sizedByWindowManager()
                   : (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0);
    m_tracker.setSizedByWindowManager(sized);
    return sized;
}

void WindowPlacement::checkCompositorAnswer()
{
    if (m_placesWindows || m_laidOutByCompositor || !m_sinceExposed.isValid() ||
        m_sinceExposed.elapsed() > compositorAnswerMilliseconds || !m_tracker.frameKnown() ||
        m_tracker.sizedByWindowManager())
        return;
    m_laidOutByCompositor = m_window->size() != m_tracker.innerForWanted().size();
}

void WindowPlacement::frameReported(QMargins frame)
{
    if (checkSizedByWindowManager())
        return;
    if (const auto inner = m_tracker.frameReported(frame))
        askForInner(*inner);
    // The frame's news may be the last the placement waited for, with no move or resize after.
    applyStatesOnceSettled();
}

void WindowPlacement::askForInner(QRect inner)
{
    if (m_placesWindows)
        m_window->setGeometry(inner);
    else
        m_window->resize(inner.size());
    // A geometry the window has already needs no answer from the window system.
    m_tracker.innerChanged(innerGeometry());
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Where no window manager reports the frame, a frame the window draws itself (Wayland) may be
    // made only once the window is first exposed, and nothing else tells of it.
    if (!m_extents && event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
        m_window->isVisible() && !checkSizedByWindowManager()) {
        if (!m_placesWindows && !m_sinceExposed.isValid())
            m_sinceExposed.start();
        if (const auto frame = knownFrame(m_extents.get(), m_window))
            frameReported(*frame);
        return false;
    }
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show && !m_extents && m_window->windowHandle())
        m_window->windowHandle()->installEventFilter(this);
    switch (event->type()) {
    case QEvent::Hide:
        // Shown again, the window is laid out anew.
        m_sinceExposed.invalidate();
        m_laidOutByCompositor = false;
        break;
    case QEvent::Resize:
        checkCompositorAnswer();
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::WindowStateChange:
        if (!m_window->isVisible() || checkSizedByWindowManager())
            break;
        m_tracker.innerChanged(innerGeometry());
        if (const auto frame = knownFrame(m_extents.get(), m_window))
            frameReported(*frame);
        applyStatesOnceSettled();
        break;
    default:
        break;
    }
    return false;
}

ScreenCentring::ScreenCentring(QWidget *window) : QObject(window), m_window(window)
{
    m_extents = FrameExtentsWatcher::create(window, [this](QMargins frame) { centre(frame); });
    window->installEventFilter(this);
}

ScreenCentring::~ScreenCentring() = default;

bool ScreenCentring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show)
        centre(knownFrame(m_extents.get(), m_window).value_or(QMargins()));
    return false;
}

void ScreenCentring::centre(QMargins frame)
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    const QRect inner = centredInner(m_window->size(), frame, screen->geometry());
    if (inner != m_window->geometry())
        m_window->setGeometry(inner);
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#if QUORVEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace quorvel {

#if QUORVEL_HAVE_XCB

namespace {

// Asks the X server about the frame around one window and reports when it changes. The factory at
// the end first makes sure that the application runs on X11 and that the window manager lists the
// frame property, then builds the watcher, which looks up its state atoms and joins Qt's native
// event filters. A matching property event leads to a fresh read from the event loop, and the
// result goes to the callback. Without xcb, the factory yields no watcher.
struct FreeReply
{
    // xcb hands out replies as malloc'd blocks that the caller owns, so they must go to free, not
    // delete.
    void operator()(void *reply) const { std::free(reply); }
};
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Waits for a full round trip to the server. The 0 asks for the atom to be created if it does not
// exist yet, so XCB_ATOM_NONE here means the request failed, not that the name is unknown.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, std::size_t length)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(length), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window manager lists the property among those it keeps up to date.
bool windowManagerPublishes(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t property)
{
    static constexpr char supported[] = "_NET_SUPPORTED";
    // sizeof counts the terminating zero, which must not become part of the atom's name: 15 - 1 =
    // 14 characters.
    const xcb_atom_t supportedAtom = internAtom(connection, supported, sizeof supported - 1);
    if (supportedAtom == XCB_ATOM_NONE)
        return false;
    // The length is in 32-bit units, so at most 4096 atoms (16384 bytes) are fetched and searched.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    // A property that is not set still gets a reply, with format 0 and no type, so this test
    // covers absence as well as a wrong type.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length comes in bytes and an atom takes four: 320 bytes hold 80 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == property)
            return true;
    }
    return false;
}

class XcbFrameExtentsWatcher final : public FrameExtentsWatcher, public QAbstractNativeEventFilter
{
public:
    XcbFrameExtentsWatcher(QWidget *window, xcb_connection_t *connection, xcb_atom_t atom,
                           std::function<void(QMargins)> onChange)
        : m_window(window), m_connection(connection), m_atom(atom), m_onChange(std::move(onChange))
    {
        static constexpr std::array<std::string_view, 4> names{
            "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
            "_NET_WM_STATE_FULLSCREEN"};
        // All requests go out before the first answer is awaited: one round trip, not four.
        std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(names[i].size()),
                                         names[i].data());
        // Answers are matched to names by index, so m_stateAtoms keeps the order of names. A
        // failed lookup leaves XCB_ATOM_NONE, which sizedByWindowManager has to guard against.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const ReplyPtr<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr));
            m_stateAtoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~XcbFrameExtentsWatcher() override
    {
        // The application object may already be gone when the watcher is destroyed at shutdown.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    std::optional<QMargins> current() const override
    {
        const xcb_window_t window = nativeWindow();
        if (window == XCB_WINDOW_NONE)
            return std::nullopt;
        const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        // Four 32-bit values make 16 bytes; a shorter property counts as no extents, so the reads
        // of values[0] to values[3] stay inside the reply.
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL ||
            xcb_get_property_value_length(reply.get()) != 16)
            return std::nullopt;
        // The property holds left, right, top and bottom, in device pixels.
        const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        const qreal ratio = m_window->devicePixelRatioF();
        const auto scaled = [ratio](uint32_t value) {
            // The cap keeps an absurd value from overflowing int; ordinary ones are just divided
            // and rounded, so 37 device pixels at a ratio of 1.5 give 25.
            return static_cast<int>(std::lround(std::min<qreal>(value, 100000) / ratio));
        };
        // QMargins takes left, top, right, bottom, so the middle two trade places: a property of
        // 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
        return QMargins(scaled(values[0]), scaled(values[2]), scaled(values[1]), scaled(values[3]));
    }

    bool sizedByWindowManager() const override
    {
        const xcb_window_t window = nativeWindow();
        if (window == XCB_WINDOW_NONE || m_stateAtoms[0] == XCB_ATOM_NONE)
            return false;
        const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_stateAtoms[0], XCB_ATOM_ATOM, 0, 64),
            nullptr));
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        // The search skips element 0, which is the property's own name and not a state. The test
        // for XCB_ATOM_NONE matters because a state atom that could not be looked up holds that
        // value too, and a zero entry would otherwise match it.
        return std::any_of(atoms, atoms + count, [this](xcb_atom_t atom) {
            return atom != XCB_ATOM_NONE && std::find(m_stateAtoms.begin() + 1, m_stateAtoms.end(),
                                                      atom) != m_stateAtoms.end();
        });
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // m_window turns null by itself once the widget is destroyed, after which every event is
        // passed over.
        if (eventType != "xcb_generic_event_t" || !m_window)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks events sent by another client through SendEvent; the type is in
        // the lower seven.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // Removal of the property is not reported, only a new value. The window is compared last,
        // against the native window of this moment.
        if (notify->atom != m_atom || notify->state != XCB_PROPERTY_NEW_VALUE ||
            notify->window != nativeWindow())
            return false;
        // Qt has not seen the event yet; the window is told once the dispatch is over.
        QTimer::singleShot(0, m_window, [this] {
            // The property is read again here rather than taken from the event, so after several
            // quick changes each call reports the value then in force. If it has vanished
            // meanwhile, nothing is reported.
            if (const auto extents = current())
                m_onChange(*extents);
        });
        // False leaves the event to Qt, which must still process it.
        return false;
    }

private:
    // The window system's window of the moment: a change of style replaces it, and the widget's
    // own idea of its id can lag behind.
    xcb_window_t nativeWindow() const
    {
        // QWindow::winId() would create a native window if there were none, so handle() is tested
        // first and a mere query has no such side effect.
        const QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
        return handle && handle->handle() ? static_cast<xcb_window_t>(handle->winId())
                                          : xcb_window_t{XCB_WINDOW_NONE};
    }

    QPointer<QWidget> m_window;
    xcb_connection_t *m_connection;
    xcb_atom_t m_atom;
    // _NET_WM_STATE, then the states in which the window manager sizes the window.
    std::array<xcb_atom_t, 4> m_stateAtoms{};
    std::function<void(QMargins)> m_onChange;
};

} // namespace

std::unique_ptr<FrameExtentsWatcher>
FrameExtentsWatcher::create(QWidget *window, std::function<void(QMargins)> onChange)
{
    // The interface is null on other platforms, Wayland included, even in a build that has xcb.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t *connection = x11->connection();
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    const xcb_atom_t atom = internAtom(connection, name, sizeof name - 1);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // The order counts: the screen is tested before its root is used, and the further round trips
    // to the server come last.
    if (atom == XCB_ATOM_NONE || !screen || !windowManagerPublishes(connection, screen->root, atom))
        return nullptr;
    return std::make_unique<XcbFrameExtentsWatcher>(window, connection, atom, std::move(onChange));
}

#else

// Callers handle this like an X11 session whose window manager publishes no extents: they get
// null.
std::unique_ptr<FrameExtentsWatcher> FrameExtentsWatcher::create(QWidget *,
                                                                 std::function<void(QMargins)>)
{
    return nullptr;
}

#endif

} // namespace quorvel

/*
 * Asks the X server for its current time, by changing a property on a private window and reading
 * the timestamp of the resulting notification. open() sets up the connection, window and atom,
 * now() triggers the change and waits, and takeStamp() picks the answer out of the event queue.
 * The connection is not shared, so discarding unrelated events takes them from nobody.
 */
#include "platform/x11/X11ServerClock.h"

#include "platform/x11/XcbReply.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

constexpr const char* stampProperty = "_QUORVEL_SERVER_TIME";

} // namespace

std::unique_ptr<X11ServerClock> X11ServerClock::open()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Never mapped, so it doesn't show. The event mask is set at creation because the server
    // reports property changes only to clients that selected them.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const auto atom = xcbReply(xcb_intern_atom_reply, connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(stampProperty)), stampProperty));
    if (!atom) {
        // Disconnecting also destroys the window, so neither this path nor the destructor has to.
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11ServerClock>(new X11ServerClock(connection, window, atom->atom));
}

X11ServerClock::X11ServerClock(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
    : m_connection(connection)
    , m_window(window)
    , m_property(property)
{
}

X11ServerClock::~X11ServerClock()
{
    xcb_disconnect(m_connection);
}

std::optional<xcb_timestamp_t> X11ServerClock::now(QDeadlineTimer deadline)
{
    // Stamps of earlier calls that came too late are stale by now.
    while (takeStamp()) { }
    // Appending nothing changes nothing but still reports the change, with the server's time.
    xcb_change_property(
        m_connection, XCB_PROP_MODE_APPEND, m_window, m_property, XCB_ATOM_INTEGER, 32, 0, nullptr);
    // Without the flush the request could stay in the buffer and the poll below would wait for an
    // answer to nothing.
    xcb_flush(m_connection);
    pollfd socket { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    while (!xcb_connection_has_error(m_connection)) {
        // The queue is looked at before the deadline, so a stamp that arrived during the last wait
        // is still returned.
        if (const std::optional<xcb_timestamp_t> stamp = takeStamp())
            return stamp;
        if (deadline.hasExpired())
            return std::nullopt;
        const qint64 remaining = deadline.remainingTime();
        // A deadline that never expires reports -1, which poll takes as no limit. An interrupted
        // wait goes round again with the time that is left.
        if (poll(&socket, 1, remaining < 0 ? -1 : int(remaining)) < 0 && errno != EINTR)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<xcb_timestamp_t> X11ServerClock::takeStamp()
{
    while (const XcbReply<xcb_generic_event_t> event = xcbReply(xcb_poll_for_event(m_connection))) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (change->window == m_window && change->atom == m_property)
            return change->time;
    }
    return std::nullopt;
}

} // namespace quorvel

#pragma once

#include <QDeadlineTimer>

#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace quorvel {

// The X server's current time, read on a private connection of its own: a property change on
// its own window comes back as an event stamped with that time. The toolkit's connection cannot
// be used for this, since the toolkit reads every event on it.
class X11ServerClock {
public:
    // Nothing when no X server answers on $DISPLAY.
    static std::unique_ptr<X11ServerClock> open();
    ~X11ServerClock();
    X11ServerClock(const X11ServerClock&) = delete;
    X11ServerClock& operator=(const X11ServerClock&) = delete;

    // Nothing when the server did not answer before the deadline.
    std::optional<xcb_timestamp_t> now(QDeadlineTimer deadline);

private:
    X11ServerClock(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);
    // The stamp of our own property change, if it has arrived; every other event is dropped.
    std::optional<xcb_timestamp_t> takeStamp();

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_property;
};

} // namespace quorvel

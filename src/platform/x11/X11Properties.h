#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

#include <xcb/xcb.h>

namespace quorvel {

// Reading EWMH properties and sending EWMH requests on one XCB connection.
class X11Properties {
public:
    X11Properties(xcb_connection_t* connection, xcb_window_t root)
        : m_connection(connection)
        , m_root(root)
    {
    }

    // The connection and root of the application's X11 display; nothing off X11.
    static std::optional<X11Properties> ofApplication();

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name) const;
    // The 32-bit values of a property, empty when it is missing or of another format.
    QList<quint32> cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const;
    // A client window's rectangle on the root window; nothing when the window is gone.
    std::optional<QRect> clientRect(xcb_window_t window) const;
    // What the window manager's decorations add around a client window (_NET_FRAME_EXTENTS).
    QMargins frameExtents(xcb_window_t window) const;
    // A client window's rectangle with its decorations.
    std::optional<QRect> frameRect(xcb_window_t window) const;
    // The window that has the keyboard focus as the window manager says (_NET_ACTIVE_WINDOW);
    // XCB_WINDOW_NONE when none has.
    xcb_window_t activeWindow() const;
    // A client message to the root window, as window managers expect EWMH requests.
    void sendToRoot(xcb_window_t window, const char* messageType, const quint32 (&data)[5]) const;

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

} // namespace quorvel

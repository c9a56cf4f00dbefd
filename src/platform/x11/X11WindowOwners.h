#pragma once

#include <QHash>
#include <QList>

#include <xcb/xcb.h>

namespace quorvel {

// The process behind each window as the X server knows its client (the resource extension):
// menus and pop-ups rarely name their process in _NET_WM_PID. Local clients only; a window of
// a remote client, or a server without the extension, has none.
class X11WindowOwners {
public:
    explicit X11WindowOwners(xcb_connection_t* connection);

    // All questions are sent before any answer is read.
    QHash<xcb_window_t, qint64> processIDs(const QList<xcb_window_t>& windows) const;

private:
    xcb_connection_t* m_connection;
    bool m_available = false;
};

} // namespace quorvel

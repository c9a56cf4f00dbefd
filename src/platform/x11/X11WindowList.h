#pragma once

#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/CaptureWindowListing.h"

#include <QList>

#include <xcb/xcb.h>

namespace quorvel {

// The windows the overlay offers, read from the server: the window manager's clients and the
// open menus and pop-ups among them, front to back (X11StackingOrder), each window's frame (its
// geometry with _NET_FRAME_EXTENTS), process, type, state and opacity. Requests are sent
// together and answered together, so listing costs a few round trips however many windows there
// are. Main thread (it uses the application's screens).
class X11WindowList {
public:
    // The application's own connection.
    X11WindowList();
    X11WindowList(xcb_connection_t* connection, xcb_window_t root);

    // Empty when the list cannot be read.
    QList<CaptureOverlayWindowCandidate> windowCandidates() const;
    QList<CaptureWindowListing::Window> windows() const;

private:
    void nameUnnamedProcesses(QList<CaptureWindowListing::Window>& windows) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

} // namespace quorvel

#pragma once

#include <QList>

#include <xcb/xcb.h>

namespace quorvel {

// Which of the application's windows the X server still shows. A window the application has
// unmapped can stay on screen a while: a reparenting window manager leaves its frame, and the
// last picture inside it, mapped until it has handled the unmap.
class X11ShownWindows {
public:
    // The application's own connection.
    X11ShownWindows();

    // Those of `windows` that are viewable, or whose window manager's frame is; two round trips
    // in all. None without a display.
    QList<quint64> stillShown(const QList<quint64>& windows) const;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

} // namespace quorvel

#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <optional>

namespace quorvel {

// What can be told of the client that keeps the keyboard from the capture overlay. The server
// never names a grab's holder: an open menu is known by being the topmost window on the screen
// that no window manager handles, typed as a menu; any other holder most often grabbed for the
// window it has the focus in. Main thread; the application's connection.
class X11KeyboardHolder {
public:
    X11KeyboardHolder();

    // The window of another process's menu open on top now: the topmost shown window on the
    // screen of those the manager does not handle (override-redirect, or its own typed as
    // menus), when it is typed as a pop-up, drop-down or plain menu. Nothing when the topmost
    // is anything else (a notification, a tooltip) or none is open.
    std::optional<quint32> openMenu() const;
    // The window with the input focus now; nothing when none has it.
    std::optional<quint32> focusedWindow() const;
    // The program a window belongs to as the user knows it: its process's name, else the class
    // its window or an ancestor names; empty when neither can be told or the window is ours.
    QString programOf(quint32 window) const;
    // A local process's name, whole where its short name was cut; empty when it cannot be read.
    static QString processName(qint64 pid);

private:
    QString classOf(xcb_window_t window) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

} // namespace quorvel

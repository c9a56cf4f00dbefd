#pragma once

#include <QString>

#include <memory>

namespace quorvel {

class X11Connection;

// What keeps the keyboard and pointer from a window, for the capture log: the server's answer to
// a grab of our own for that window on a connection of its own (let go at once when granted), and
// the clients that likely hold them. The server never names a grab's holder: the owners of the
// open menus (the unmanaged windows on top) are the likely ones, and the owner of the input
// focus is named beside them.
class X11GrabProbe {
public:
    // Nothing when no X server answers.
    static std::unique_ptr<X11GrabProbe> create();
    ~X11GrabProbe();

    // "keyboard AlreadyGrabbed, pointer Success; unmanaged windows on top: 0x… of wish (pid 42);
    // input focus …"
    QString describe(quint32 window) const;

private:
    explicit X11GrabProbe(std::unique_ptr<X11Connection> connection);
    // "0x… of name (pid n)", or the window alone when its process is unknown.
    QString ownedWindow(quint32 window) const;

    std::unique_ptr<X11Connection> m_connection;
};

} // namespace quorvel

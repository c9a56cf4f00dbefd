#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

namespace quorvel {

class X11Connection;

// One Escape press and release through XTEST. The keys go to whichever client holds the keyboard,
// so a menu of another application that keeps its grab closes and lets the grab go.
class X11EscapeKeyTap {
public:
    // Nothing when no X server answers or it lacks XTEST.
    static std::unique_ptr<X11EscapeKeyTap> create();
    ~X11EscapeKeyTap();

    // The keycode pressed and released; nothing when no key types Escape in the current layout.
    std::optional<quint32> tap();

private:
    explicit X11EscapeKeyTap(std::unique_ptr<X11Connection> connection);

    std::unique_ptr<X11Connection> m_connection;
};

} // namespace quorvel

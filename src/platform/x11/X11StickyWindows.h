#pragma once

#include "core/windows/StickyWindows.h"
#include "platform/x11/X11Properties.h"

#include <memory>

namespace quorvel {

// EWMH stickiness: the window's desktop is "all" (0xFFFFFFFF) and its state carries
// _NET_WM_STATE_STICKY, written on the window for the map and asked of the window manager for a
// window already mapped.
class X11StickyWindows final : public StickyWindows {
public:
    // The unavailable one when the application does not run on an X11 display.
    static std::shared_ptr<StickyWindows> create();

    void makeSticky(quint64 window) override;

private:
    explicit X11StickyWindows(X11Properties properties)
        : m_x11(properties)
    {
    }

    X11Properties m_x11;
};

} // namespace quorvel

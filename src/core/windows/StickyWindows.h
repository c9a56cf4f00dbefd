#pragma once

#include <QtGlobal>

namespace quorvel {

// Keeping a window on every virtual desktop, as floating pins are: switching desktops leaves
// them where they were.
class StickyWindows {
public:
    virtual ~StickyWindows() = default;
    // Before the window is mapped and again after: window managers read the request at the map
    // and take later ones as messages.
    virtual void makeSticky(quint64 window) = 0;
};

// Without virtual desktops to speak of (offscreen): nothing to do.
class UnavailableStickyWindows final : public StickyWindows {
public:
    void makeSticky(quint64) override { }
};

} // namespace quorvel

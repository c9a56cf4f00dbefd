#pragma once

#include "core/shell/AppWindowActionRoute.h"

#include <QtGlobal>

namespace quorvel {

// Places another application's window on its screen's work area. Main thread.
class WindowArranging {
public:
    virtual ~WindowArranging() = default;
    // `window` 0 means the active window; false when there was no window of another
    // application to move.
    virtual bool arrange(WindowArrangement arrangement, quint32 window) = 0;
};

// Without a window manager to ask: there is never a window to arrange.
class UnavailableWindowArranger final : public WindowArranging {
public:
    bool arrange(WindowArrangement, quint32) override { return false; }
};

} // namespace quorvel

#pragma once

#include "core/shell/WindowArranging.h"

#include <QRect>
#include <QSize>

#include <optional>

namespace quorvel {

class X11Properties;

// Moves and resizes the active window of another application within the work area of its
// screen (_NET_WORKAREA; panels stay uncovered), through the window manager's EWMH request
// _NET_MOVERESIZE_WINDOW. Geometry is of the whole frame, decorations included.
class X11WindowArranger final : public WindowArranging {
public:
    enum class Arrangement { leftHalf, rightHalf, maximize, center };
    enum class Outcome { arranged, noWindow };

    // Main thread. `window` 0 means the active window.
    Outcome arrange(Arrangement arrangement, quint32 window = 0) const;
    bool arrange(WindowArrangement arrangement, quint32 window) override;

    // The frame to give a window of frame size `current` in the visible area; none without one.
    // `center` never enlarges the window.
    static std::optional<QRect> targetFrame(
        Arrangement arrangement, const std::optional<QRect>& visibleArea, QSize current);

private:
    static std::optional<QRect> visibleArea(const X11Properties& x11, const QRect& frame);
};

} // namespace quorvel

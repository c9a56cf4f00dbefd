#pragma once

#include "core/capture/CaptureOverlayResizeHandle.h"

namespace quorvel {

// Where a point lies relative to a selection: on a handle, inside, or outside (or no selection).
struct CaptureOverlayPointerZone {
    enum class Kind { resize, outside, inside };

    Kind kind = Kind::outside;
    CaptureOverlayResizeHandle handle = CaptureOverlayResizeHandle::topLeft; // resize only

    static CaptureOverlayPointerZone resize(CaptureOverlayResizeHandle handle)
    {
        return { Kind::resize, handle };
    }
    static CaptureOverlayPointerZone outside() { return { Kind::outside }; }
    static CaptureOverlayPointerZone inside() { return { Kind::inside }; }

    friend bool operator==(const CaptureOverlayPointerZone&, const CaptureOverlayPointerZone&) = default;
};

enum class CaptureOverlayPointerCursor {
    crosshair,
    openHand,
    closedHand,
    resizeLeftRight,
    resizeUpDown,
    resizeTopLeftBottomRight,
    resizeTopRightBottomLeft,
};

} // namespace quorvel

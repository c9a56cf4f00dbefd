/*
 * Builds the overlay's key hints as a fixed list, adjusted to the state passed in.
 */
#include "core/capture/CaptureOverlayHintBar.h"

namespace quorvel {

QList<CaptureOverlayHintItem> CaptureOverlayHintBar::items(const CaptureOverlayState& state)
{
    // Drag names the current shape and O the other one: in ellipse mode they read "Ellipse" and
    // "Rectangle".
    const bool ellipse = state.shape == ScreenCaptureShape::ellipse;
    return {
        { "Drag", ellipse ? "Ellipse" : "Region", true },
        { "Click", "Window", true },
        { "F", "Full", true },
        { "L", "Last", state.lastRegionAvailable },
        { "D", "Delay 3s", true },
        { "C", "Color", true },
        { "O", ellipse ? "Rectangle" : "Ellipse", true },
        { "Esc", "Cancel", true },
    };
}

} // namespace quorvel

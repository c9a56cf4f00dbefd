#pragma once

#include "core/capture/ScreenSelectionPoint.h"
#include "core/capture/ScreenSelectionRect.h"

namespace quorvel {

// Where the overlay's floating pieces go, in view points (y up) over the view's bounds: the
// pixel-size badge beside the selection, the colour badge beside the pointer, the dimension
// editor and the hint bar at the top, the toolbar button's hover hint under the toolbar.
// Every piece stays inside the bounds.
namespace CaptureOverlayChromeGeometry {

constexpr double editorHeight = 34;

// Right of the selection's top, else inside its right edge; below the top when the selection
// reaches it.
ScreenSelectionRect dimensionBadge(const ScreenSelectionRect& selection, double textWidth, double textHeight,
    const ScreenSelectionRect& bounds);

// Below and right of the pointer, flipping left and up at the edges.
ScreenSelectionRect colorBadge(
    ScreenSelectionPoint pointer, double textWidth, double textHeight, const ScreenSelectionRect& bounds);

// The editor's bar width without the recall hint.
double editorBaseWidth(const ScreenSelectionRect& bounds);
// Centred over the selection, 12 points below the top and inside both edges.
ScreenSelectionRect dimensionEditor(const ScreenSelectionRect& selection, const ScreenSelectionRect& bounds,
    double safeAreaTop, double recallExtraWidth);

// Centred 18 points below the top, at most the bounds less 24 points wide.
ScreenSelectionRect hintBar(
    double fittingWidth, double fittingHeight, const ScreenSelectionRect& bounds, double safeAreaTop);

// 7 points below the toolbar, centred on the button; above it when there is no room below.
ScreenSelectionRect hoverHint(const ScreenSelectionRect& toolbar, double buttonCentreX, double fittingWidth,
    double fittingHeight, const ScreenSelectionRect& bounds);

} // namespace CaptureOverlayChromeGeometry

} // namespace quorvel

#pragma once

#include "core/capture/CaptureOverlayPhase.h"
#include "core/capture/CaptureOverlayPointerZone.h"
#include "core/capture/CaptureOverlayReviewDragIntent.h"
#include "core/capture/ScreenSelectionPoint.h"
#include "core/capture/ScreenSelectionRect.h"

#include <optional>

namespace quorvel {

// The review geometry of the overlay: handles, zones, cursors, and moving or resizing a
// selection under a drag while it stays inside the view. View points, y up.
namespace CaptureOverlayPointerInteraction {

constexpr double defaultDragThreshold = 4; // points from the press at which a press becomes a drag
constexpr double defaultHandleSize = 10;
constexpr double defaultMinimumPointSize = 4;

bool isValidSelection(const std::optional<ScreenSelectionRect>& selection, double minimumPointSize);
// Corners are squares centred on the corner; edges run between them. Half of every area lies
// outside the selection.
ScreenSelectionRect hitRect(
    CaptureOverlayResizeHandle handle, const ScreenSelectionRect& selection, double handleSize);
// Corners are tested before edges, so a corner wins where they overlap.
CaptureOverlayPointerZone zone(
    ScreenSelectionPoint point, const std::optional<ScreenSelectionRect>& selection, double handleSize);
CaptureOverlayPointerCursor cursor(const CaptureOverlayPointerZone& zone, bool isDragging);
// Decided by the zone of the press point, not of the current one.
CaptureOverlayReviewDragIntent reviewDragIntent(CaptureOverlayPhase phase, ScreenSelectionPoint mouseDown,
    ScreenSelectionPoint current, const std::optional<ScreenSelectionRect>& selection, double threshold,
    double handleSize);
// Slides along a bound instead of stopping when the pointer goes past it.
ScreenSelectionRect movedSelection(const ScreenSelectionRect& selection, ScreenSelectionPoint from,
    ScreenSelectionPoint to, const ScreenSelectionRect& bounds, double minimumPointSize);
// Moves only the handle's edges; never flips, never leaves the bounds.
ScreenSelectionRect resizedSelection(const ScreenSelectionRect& selection, CaptureOverlayResizeHandle handle,
    ScreenSelectionPoint from, ScreenSelectionPoint to, const ScreenSelectionRect& bounds,
    double minimumPointSize);

} // namespace CaptureOverlayPointerInteraction

} // namespace quorvel

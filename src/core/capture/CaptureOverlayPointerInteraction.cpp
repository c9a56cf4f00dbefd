/*
 * Works out what a pointer position or drag means for a selection, and the rectangle that results.
 * Handle areas feed the zone test, and the zone in turn picks the cursor and tells whether a drag
 * resizes, moves or starts afresh. The move and resize functions then compute the new rectangle
 * from the drag's two points. Nothing is stored between calls, so the caller supplies the
 * selection, the bounds and the press point each time.
 */
#include "core/capture/CaptureOverlayPointerInteraction.h"

#include "core/capture/LowerBoundClamp.h"

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

using Handle = CaptureOverlayResizeHandle;

// The smallest size a selection may take: at least 1 point, but never more than the bounds offer,
// so the lower limit cannot pass the upper one when clamping. With a minimum of 4 and bounds 3
// wide, the width limit is 3. Expects normalized bounds.
struct MinimumSize {
    double width;
    double height;
    MinimumSize(const ScreenSelectionRect& bounds, double minimumPointSize)
    {
        const double m = std::max(minimumPointSize, 1.0);
        width = std::min(bounds.width, m);
        height = std::min(bounds.height, m);
    }
};

} // namespace

bool CaptureOverlayPointerInteraction::isValidSelection(
    const std::optional<ScreenSelectionRect>& selection, double minimumPointSize)
{
    // Sizes are compared by magnitude, so a rectangle dragged left or down with negative sizes can
    // pass. A side exactly at the minimum is valid, and an absent selection is not.
    return selection && minimumPointSize <= std::fabs(selection->width)
        && minimumPointSize <= std::fabs(selection->height);
}

ScreenSelectionRect CaptureOverlayPointerInteraction::hitRect(
    Handle handle, const ScreenSelectionRect& selection, double handleSize)
{
    const ScreenSelectionRect r = selection.normalized();
    const double s = std::max(handleSize, 1.0);
    const double h = s / 2;
    const double left = r.x;
    const double bottom = r.y;
    const double right = r.maxX();
    const double top = r.maxY();
    // An edge area fills the gap between its two corner squares. For a selection 100 wide and
    // handles of 10, it starts 5 in from the left and is 90 wide. On a selection 12 wide the gap
    // would be 2, so the area is kept at 10 and overlaps a corner.
    const double edgeWidth = std::max(r.width - s, s);
    const double edgeHeight = std::max(r.height - s, s);
    switch (handle) {
    case Handle::topLeft:
        return { left - h, top - h, s, s };
    case Handle::top:
        return { left + h, top - h, edgeWidth, s };
    case Handle::topRight:
        return { right - h, top - h, s, s };
    case Handle::right:
        return { right - h, bottom + h, s, edgeHeight };
    case Handle::bottomRight:
        return { right - h, bottom - h, s, s };
    case Handle::bottom:
        return { left + h, bottom - h, edgeWidth, s };
    case Handle::bottomLeft:
        return { left - h, bottom - h, s, s };
    case Handle::left:
        return { left - h, bottom + h, s, edgeHeight };
    }
    return {};
}

CaptureOverlayPointerZone CaptureOverlayPointerInteraction::zone(
    ScreenSelectionPoint point, const std::optional<ScreenSelectionRect>& selection, double handleSize)
{
    if (!selection)
        return CaptureOverlayPointerZone::outside();
    static constexpr Handle order[] = { Handle::topLeft, Handle::topRight, Handle::bottomRight,
        Handle::bottomLeft, Handle::top, Handle::right, Handle::bottom, Handle::left };
    for (Handle handle : order) {
        if (hitRect(handle, *selection, handleSize).contains(point.x, point.y))
            return CaptureOverlayPointerZone::resize(handle);
    }
    // Reached only when no handle was hit, so the inner half of each handle area counts as resize
    // and not as inside.
    return selection->contains(point.x, point.y) ? CaptureOverlayPointerZone::inside()
                                                 : CaptureOverlayPointerZone::outside();
}

CaptureOverlayPointerCursor CaptureOverlayPointerInteraction::cursor(
    const CaptureOverlayPointerZone& zone, bool isDragging)
{
    using Cursor = CaptureOverlayPointerCursor;
    // Dragging changes the cursor only inside the selection; handles show the same one either way,
    // and opposite handles share it.
    switch (zone.kind) {
    case CaptureOverlayPointerZone::Kind::outside:
        return Cursor::crosshair;
    case CaptureOverlayPointerZone::Kind::inside:
        return isDragging ? Cursor::closedHand : Cursor::openHand;
    case CaptureOverlayPointerZone::Kind::resize:
        break;
    }
    switch (zone.handle) {
    case Handle::topLeft:
    case Handle::bottomRight:
        return Cursor::resizeTopLeftBottomRight;
    case Handle::top:
    case Handle::bottom:
        return Cursor::resizeUpDown;
    case Handle::topRight:
    case Handle::bottomLeft:
        return Cursor::resizeTopRightBottomLeft;
    case Handle::right:
    case Handle::left:
        return Cursor::resizeLeftRight;
    }
    return Cursor::crosshair;
}

CaptureOverlayReviewDragIntent CaptureOverlayPointerInteraction::reviewDragIntent(CaptureOverlayPhase phase,
    ScreenSelectionPoint mouseDown, ScreenSelectionPoint current,
    const std::optional<ScreenSelectionRect>& selection, double threshold, double handleSize)
{
    using Intent = CaptureOverlayReviewDragIntent;
    // Outside review the distance is not looked at: a new selection is reported even below the
    // threshold.
    if (phase != CaptureOverlayPhase::review)
        return Intent::of(Intent::Kind::beginNewSelection);
    // The distance is a straight line and the test is strict: with a threshold of 4, a drag of 3
    // across and 4 up measures 5 and counts, as does one of exactly 4.
    if (std::hypot(current.x - mouseDown.x, current.y - mouseDown.y) < threshold)
        return Intent::of(Intent::Kind::preserveReview);
    const CaptureOverlayPointerZone pressed = zone(mouseDown, selection, handleSize);
    switch (pressed.kind) {
    case CaptureOverlayPointerZone::Kind::resize:
        return Intent::resizeSelection(pressed.handle);
    case CaptureOverlayPointerZone::Kind::inside:
        return Intent::of(Intent::Kind::moveSelection);
    case CaptureOverlayPointerZone::Kind::outside:
        break;
    }
    return Intent::of(Intent::Kind::beginNewSelection);
}

ScreenSelectionRect CaptureOverlayPointerInteraction::movedSelection(const ScreenSelectionRect& selection,
    ScreenSelectionPoint from, ScreenSelectionPoint to, const ScreenSelectionRect& bounds,
    double minimumPointSize)
{
    const ScreenSelectionRect s = selection.normalized();
    const ScreenSelectionRect b = bounds.normalized();
    const MinimumSize minimum(b, minimumPointSize);
    // The size is settled before the position, because the highest allowed origin depends on it.
    // Capping it at the bounds keeps that origin from falling below the lower bound.
    const double width = lowerBoundClamp(s.width, minimum.width, b.width);
    const double height = lowerBoundClamp(s.height, minimum.height, b.height);
    // Each axis is limited separately, which lets the selection slide. In bounds from 0 to 100, a
    // selection at 70 and 20 wide dragged by 30 would start at 100 and is held at 80.
    return { lowerBoundClamp(s.x + (to.x - from.x), b.x, b.maxX() - width),
        lowerBoundClamp(s.y + (to.y - from.y), b.y, b.maxY() - height), width, height };
}

ScreenSelectionRect CaptureOverlayPointerInteraction::resizedSelection(const ScreenSelectionRect& selection,
    Handle handle, ScreenSelectionPoint from, ScreenSelectionPoint to, const ScreenSelectionRect& bounds,
    double minimumPointSize)
{
    const ScreenSelectionRect s = selection.normalized();
    const ScreenSelectionRect b = bounds.normalized();
    const MinimumSize minimum(b, minimumPointSize);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // A corner handle sets one horizontal and one vertical flag, an edge handle just one. No
    // handle moves two opposite edges, so the edge across from a moving one stays as the anchor.
    const bool movesLeft
        = handle == Handle::topLeft || handle == Handle::bottomLeft || handle == Handle::left;
    const bool movesRight
        = handle == Handle::topRight || handle == Handle::right || handle == Handle::bottomRight;
    const bool movesBottom
        = handle == Handle::bottomRight || handle == Handle::bottom || handle == Handle::bottomLeft;
    const bool movesTop = handle == Handle::topLeft || handle == Handle::top || handle == Handle::topRight;

    double left = s.x;
    double right = s.maxX();
    double bottom = s.y;
    double top = s.maxY();
    // The moving edge stops one minimum short of its anchor, which prevents flipping. With edges
    // at 50 and 100 and a minimum of 4, dragging the left edge by 80 aims for 130 but stops at 96.
    if (movesLeft)
        left = lowerBoundClamp(s.x + dx, b.x, s.maxX() - minimum.width);
    if (movesRight)
        right = lowerBoundClamp(s.maxX() + dx, left + minimum.width, b.maxX());
    if (movesBottom)
        bottom = lowerBoundClamp(s.y + dy, b.y, s.maxY() - minimum.height);
    if (movesTop)
        top = lowerBoundClamp(s.maxY() + dy, bottom + minimum.height, b.maxY());
    // An axis the handle does not move has not been limited above, so a side that was already too
    // small is raised to the minimum here, growing from its left or bottom edge.
    return { left, bottom, std::max(right - left, minimum.width), std::max(top - bottom, minimum.height) };
}

} // namespace quorvel

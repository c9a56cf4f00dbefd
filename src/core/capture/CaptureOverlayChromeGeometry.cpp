/*
 * Places the overlay's floating pieces by plain arithmetic on rectangles with y pointing up, so
 * maxY is the top edge. Each function picks a preferred spot, moves to another where one is
 * provided, and limits the result with margins; no state is kept.
 */
#include "core/capture/CaptureOverlayChromeGeometry.h"

#include <algorithm>

namespace quorvel {

ScreenSelectionRect CaptureOverlayChromeGeometry::dimensionBadge(const ScreenSelectionRect& selection,
    double textWidth, double textHeight, const ScreenSelectionRect& bounds)
{
    const ScreenSelectionRect r = selection.normalized();
    // Padding of 8 points at each side and 5 above and below, matching the insets the painter
    // gives the text.
    const double w = textWidth + 16;
    const double h = textHeight + 10;
    double x = r.maxX() + 8;
    // With bounds ending at 1000, a selection ending at 950 and w = 80, 958 + 80 overflows, so x
    // becomes 950 - 80 - 6 = 864.
    if (x + w > bounds.maxX())
        x = r.maxX() - w - 6;
    double y = r.maxY() - h;
    if (y < bounds.y)
        y = r.y + 6;
    if (y + h > bounds.maxY())
        y = bounds.maxY() - h - 6;
    // The outer max wins when the bounds are too narrow for both margins, keeping the left one.
    x = std::max(std::min(x, bounds.maxX() - w - 6), bounds.x + 6);
    y = std::max(std::min(y, bounds.maxY() - h - 6), bounds.y + 6);
    return { x, y, w, h };
}

ScreenSelectionRect CaptureOverlayChromeGeometry::colorBadge(
    ScreenSelectionPoint pointer, double textWidth, double textHeight, const ScreenSelectionRect& bounds)
{
    const double h = std::max(textHeight, 14.0) + 14;
    // 35 is 7 before the 14-point swatch, 7 between swatch and text, and 7 after the text.
    const double w = textWidth + 35;
    double x = pointer.x + 13;
    if (bounds.maxX() < pointer.x + 13 + w)
        x = pointer.x - w - 13;
    x = std::min(std::max(x, bounds.x + 6), bounds.maxX() - w - 6);
    double y = pointer.y - h - 13;
    if (y < bounds.y)
        y = pointer.y + 13;
    y = std::min(std::max(y, bounds.y + 6), bounds.maxY() - h - 6);
    return { x, y, w, h };
}

double CaptureOverlayChromeGeometry::editorBaseWidth(const ScreenSelectionRect& bounds)
{
    // Bounds 300 wide leave 276, so this gives 280, which `dimensionEditor` then cuts back to 276.
    return bounds.width - 24 >= 280 ? std::min(bounds.width - 24, 318.0) : 280;
}

ScreenSelectionRect CaptureOverlayChromeGeometry::dimensionEditor(const ScreenSelectionRect& selection,
    const ScreenSelectionRect& bounds, double safeAreaTop, double recallExtraWidth)
{
    const ScreenSelectionRect r = selection.normalized();
    const double w = std::min(bounds.width - 24, editorBaseWidth(bounds) + recallExtraWidth);
    const double x = std::max(std::min(bounds.maxX() - w - 12, r.x + r.width / 2 - w / 2), bounds.x + 12);
    const double y = std::max(bounds.maxY() - editorHeight - 12 - safeAreaTop, bounds.y + 12);
    return { x, y, w, editorHeight };
}

ScreenSelectionRect CaptureOverlayChromeGeometry::hintBar(
    double fittingWidth, double fittingHeight, const ScreenSelectionRect& bounds, double safeAreaTop)
{
    const double w = std::min(bounds.width - 24, fittingWidth);
    const double x = std::max((bounds.width - w) * 0.5, 12.0);
    return { x, bounds.maxY() - 18 - fittingHeight - safeAreaTop, w, fittingHeight };
}

ScreenSelectionRect CaptureOverlayChromeGeometry::hoverHint(const ScreenSelectionRect& toolbar,
    double buttonCentreX, double fittingWidth, double fittingHeight, const ScreenSelectionRect& bounds)
{
    const double h = fittingHeight;
    double y = toolbar.y - h - 7;
    // Since y points up, a low value means no room under the toolbar, and the hint moves above it.
    if (y < 10)
        y = std::min(toolbar.maxY() + 7, bounds.maxY() - h - 10);
    const double w = std::min(std::max(bounds.width - 24, 44.0), std::max(fittingWidth, 44.0));
    const double x = std::min(std::max(buttonCentreX - w / 2, 12.0), std::max(bounds.maxX() - w - 12, 12.0));
    return { x, y, w, h };
}

} // namespace quorvel

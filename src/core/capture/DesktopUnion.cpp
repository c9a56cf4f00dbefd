/*
 * Rectangle arithmetic on display frames in global points with y up: their union, the conversion
 * of a y-down region, overlap area and containment. Rectangles being united or compared are
 * normalized first, so negative sizes do not upset the edge comparisons.
 */
#include "core/capture/DesktopUnion.h"

#include <algorithm>

namespace quorvel {

std::optional<ScreenSelectionRect> DesktopUnion::of(const QList<ScreenSelectionRect>& frames)
{
    std::optional<ScreenSelectionRect> united;
    for (const ScreenSelectionRect& raw : frames) {
        const ScreenSelectionRect frame = raw.normalized();
        if (!united) {
            // The first frame seeds the union; starting from a zero rectangle would pull the point
            // (0, 0) into it.
            united = frame;
            continue;
        }
        const double left = std::min(united->x, frame.x);
        const double bottom = std::min(united->y, frame.y);
        const double right = std::max(united->maxX(), frame.maxX());
        const double top = std::max(united->maxY(), frame.maxY());
        united = ScreenSelectionRect { left, bottom, right - left, top - bottom };
    }
    if (!united || united->width <= 0 || united->height <= 0)
        return std::nullopt;
    return united;
}

ScreenSelectionRect DesktopUnion::appKitRect(
    const ScreenCaptureRegion& region, const ScreenSelectionRect& desktop)
{
    const double width = double(region.width);
    const double height = double(region.height);
    // The result's y is the lower edge, so the height comes off as well: with the desktop's top at
    // 1080, a region at y 100 and 200 high gets y 780.
    return { double(region.x), desktop.maxY() - double(region.y) - height, width, height };
}

double DesktopUnion::intersectionArea(const ScreenSelectionRect& a, const ScreenSelectionRect& b)
{
    const ScreenSelectionRect p = a.normalized();
    const ScreenSelectionRect q = b.normalized();
    const double width = std::min(p.maxX(), q.maxX()) - std::max(p.x, q.x);
    const double height = std::min(p.maxY(), q.maxY()) - std::max(p.y, q.y);
    // Both differences must be positive before multiplying: rectangles apart on both axes, say -10
    // and -20, would otherwise yield an area of 200.
    return width > 0 && height > 0 ? width * height : 0;
}

bool DesktopUnion::contains(const ScreenSelectionRect& outer, const ScreenSelectionRect& inner)
{
    const ScreenSelectionRect o = outer.normalized();
    const ScreenSelectionRect i = inner.normalized();
    return o.x <= i.x && i.maxX() <= o.maxX() && o.y <= i.y && i.maxY() <= o.maxY();
}

} // namespace quorvel

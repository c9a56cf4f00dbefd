/*
 * Turns drags, nudges and size requests into rectangles that stay inside given bounds, and turns
 * rectangles into pixel sizes and pixel rectangles. The functions producing selections normalize
 * their input, work out a wanted size and position, and finish in one shared clamp, so the limits
 * are applied in the same way. The pixel functions scale by the display factor, and the two
 * returning rectangles also flip y to a top-left origin. No state is kept between calls.
 */
#include "core/capture/ScreenCaptureSelectionGeometry.h"

#include "core/capture/LowerBoundClamp.h"
#include "core/capture/PointRounding.h"

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

// Normalized bounds with the far edges precomputed: x0, y0 is the lower-left corner and x1, y1 the
// upper-right.
struct Bounds {
    double x0, y0, w, h, x1, y1;
    explicit Bounds(const ScreenSelectionRect& rect)
    {
        const ScreenSelectionRect r = rect.normalized();
        x0 = r.x;
        y0 = r.y;
        w = r.width;
        h = r.height;
        x1 = x0 + w;
        y1 = y0 + h;
    }
};

// The size is settled before the position because the position's upper limit depends on it. In
// bounds from 0 to 100, x 90 with width 30 keeps the width and moves x to 100 - 30 = 70. Where the
// bounds are smaller than the minimum side, the bounds win.
ScreenSelectionRect boundsClamp(
    double x, double y, double width, double height, const Bounds& b, double minimum)
{
    const double minSide = std::max(1.0, minimum);
    const double w = lowerBoundClamp(width, std::min(b.w, minSide), b.w);
    const double h = lowerBoundClamp(height, std::min(b.h, minSide), b.h);
    return { lowerBoundClamp(x, b.x0, b.x1 - w), lowerBoundClamp(y, b.y0, b.y1 - h), w, h };
}

int wholeAtLeastOne(double value)
{
    return std::max(roundedWhole<int>(value), 1);
}

} // namespace

std::optional<ScreenSelectionRect> ScreenCaptureSelectionGeometry::selectionRect(ScreenSelectionPoint start,
    ScreenSelectionPoint current, const ScreenSelectionRect& bounds,
    const std::optional<ScreenCaptureAspectLock>& aspectLock, double m)
{
    const Bounds b(bounds);
    // Both points are pulled into the bounds first, so a drag that leaves them is measured only up
    // to the edge.
    const double sx = lowerBoundClamp(start.x, b.x0, b.x1);
    const double sy = lowerBoundClamp(start.y, b.y0, b.y1);
    const double cx = lowerBoundClamp(current.x, b.x0, b.x1);
    const double cy = lowerBoundClamp(current.y, b.y0, b.y1);
    const double dx = cx - sx;
    const double dy = cy - sy;
    if (!aspectLock) {
        // Written as negated >= so that NaN counts as too small.
        if (!(std::fabs(dx) >= m) || !(std::fabs(dy) >= m))
            return std::nullopt;
        return boundsClamp(std::min(sx, cx), std::min(sy, cy), std::fabs(dx), std::fabs(dy), b, m);
    }

    const double r = aspectLock->value();
    // A zero movement counts as positive, so a locked drag that is purely horizontal extends
    // upward and a purely vertical one extends to the right.
    const double signX = dx < 0 ? -1 : 1;
    const double signY = dy < 0 ? -1 : 1;
    if (dx == 0 && dy == 0)
        return std::nullopt;
    // Takes the largest locked rectangle that fits inside the drag. At 2:1, a drag of 300 by 100
    // is too wide, so the width becomes 100 * 2 = 200; a drag of 100 by 100 keeps width 100 and
    // gets height 50. If one movement is zero, the other alone sets the size.
    double w;
    if (dx == 0)
        w = std::fabs(dy) * r;
    else if (dy != 0 && std::fabs(dx) / std::fabs(dy) > r)
        w = std::fabs(dy) * r;
    else
        w = std::fabs(dx);
    // The start corner stays fixed, so only the space from it toward the drag counts. Limiting the
    // width by roomY * r limits the height too: 40 points of vertical room at 2:1 allow a width of
    // 80. Cutting the height separately would break the ratio.
    const double roomX = signX > 0 ? b.x1 - sx : sx - b.x0;
    const double roomY = signY > 0 ? b.y1 - sy : sy - b.y0;
    w = std::min(w, roomX);
    w = std::min(w, roomY * r);
    if (!(w >= m))
        return std::nullopt;
    const double h = w / r;
    if (!(h >= m))
        return std::nullopt;
    return boundsClamp(std::min(sx, sx + signX * w), std::min(sy, sy + signY * h), w, h, b, m);
}

ScreenSelectionRect ScreenCaptureSelectionGeometry::adjusted(const ScreenSelectionRect& rect, double deltaX,
    double deltaY, double deltaWidth, double deltaHeight, const ScreenSelectionRect& bounds,
    double minimumPointSize)
{
    const ScreenSelectionRect r = rect.normalized();
    // A nudge past an edge stops there with its size kept: x 80 and width 20 in bounds 0 to 100,
    // moved by 10, stays at 80.
    return boundsClamp(r.x + deltaX, r.y + deltaY, r.width + deltaWidth, r.height + deltaHeight,
        Bounds(bounds), minimumPointSize);
}

ScreenSelectionRect ScreenCaptureSelectionGeometry::resizedToPixelSize(const ScreenSelectionRect& rect,
    int pixelWidth, int pixelHeight, const ScreenCaptureDisplay& display, const ScreenSelectionRect& bounds,
    double minimumPointSize)
{
    const double scale = std::max(display.scale, 1.0);
    const ScreenSelectionRect r = rect.normalized();
    // The lower-left corner is the anchor, so a size change moves the top and right edges. At
    // scale 2, 800 pixels become 400 points.
    return boundsClamp(r.x, r.y, std::max(pixelWidth, 1) / scale, std::max(pixelHeight, 1) / scale,
        Bounds(bounds), minimumPointSize);
}

ScreenSelectionRect ScreenCaptureSelectionGeometry::resizedToAspectRatio(const ScreenSelectionRect& rect,
    int ratioWidth, int ratioHeight, const ScreenSelectionRect& bounds, double minimumPointSize)
{
    const ScreenSelectionRect r = rect.normalized();
    const double ratio = double(std::max(ratioWidth, 1)) / double(std::max(ratioHeight, 1));
    // A height of 1 or less is treated as 1, which avoids dividing by zero for an empty rectangle.
    const double current = r.height > 1 ? r.width / r.height : r.width;
    double width = r.width;
    double height = r.height;
    // Only the side that is too long is cut: 400 by 100 at 1:1 becomes 100 by 100, while 100 by
    // 100 at 2:1 becomes 100 by 50.
    if (ratio <= current)
        width = r.height * ratio;
    else
        height = r.width / ratio;
    return boundsClamp(r.x, r.y, width, height, Bounds(bounds), minimumPointSize);
}

QSize ScreenCaptureSelectionGeometry::pixelSize(
    const ScreenSelectionRect& rect, const ScreenCaptureDisplay& display)
{
    const double scale = std::max(display.scale, 1.0);
    return { wholeAtLeastOne(std::fabs(rect.width) * scale),
        wholeAtLeastOne(std::fabs(rect.height) * scale) };
}

QRect ScreenCaptureSelectionGeometry::cropPixelRect(
    const ScreenSelectionRect& viewRect, double boundsHeight, double scale)
{
    const ScreenSelectionRect r = viewRect.normalized();
    const double left = r.x * scale;
    const double top = (boundsHeight - (r.y + r.height)) * scale;
    const double right = left + r.width * scale;
    const double bottom = top + r.height * scale;
    // Far beyond any screen, and small enough that QRect's edge arithmetic cannot overflow.
    constexpr qint64 limit = qint64(1) << 30;
    const auto pixel
        = [&](double value) { return std::clamp<qint64>(roundedWhole<qint64>(value), -limit, limit); };
    // Flooring the near edges and ceiling the far ones keeps partly covered pixels: at scale 1, x
    // 10.3 with width 20 spans 10 to 31, so 21 pixels.
    const qint64 x0 = pixel(std::floor(left));
    const qint64 y0 = pixel(std::floor(top));
    return QRect(int(x0), int(y0), int(pixel(std::ceil(right)) - x0), int(pixel(std::ceil(bottom)) - y0));
}

QRect ScreenCaptureSelectionGeometry::selectedPixelRect(
    const ScreenSelectionRect& viewRect, double boundsHeight, double scale)
{
    const ScreenSelectionRect r = viewRect.normalized();
    constexpr qint64 limit = qint64(1) << 30;
    const auto pixel = [&](double value) {
        return std::clamp<qint64>(roundedWhole<qint64>(value * scale), -limit, limit);
    };
    // Edges are rounded, not the size, so two selections sharing an edge meet on the same pixel
    // boundary. For x 10.3 and width 20 at scale 1 the edges are 10 and 30, giving 20 pixels where
    // cropPixelRect() gives 21. A side that rounds to nothing still gets one pixel.
    const qint64 x0 = pixel(r.x);
    const qint64 y0 = pixel(boundsHeight - (r.y + r.height));
    return QRect(int(x0), int(y0), int(std::max<qint64>(pixel(r.x + r.width) - x0, 1)),
        int(std::max<qint64>(pixel(boundsHeight - r.y) - y0, 1)));
}

} // namespace quorvel

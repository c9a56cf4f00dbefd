#pragma once

#include <cmath>

namespace quorvel {

// A rectangle in points, y growing upward. Width and height are signed: a rectangle dragged up
// or to the left has negative extents until it is normalised.
struct ScreenSelectionRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    // Non-negative size over the same area.
    ScreenSelectionRect normalized() const
    {
        return { std::fmin(x, x + width), std::fmin(y, y + height), std::fabs(width), std::fabs(height) };
    }
    // Closed: every edge belongs to the rectangle. Normalises first.
    bool contains(double px, double py) const
    {
        const ScreenSelectionRect r = normalized();
        return r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height;
    }

    friend bool operator==(const ScreenSelectionRect&, const ScreenSelectionRect&) = default;
};

} // namespace quorvel

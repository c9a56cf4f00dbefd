/*
 * Places the toolbar beside a selection, then moves it if it would cover another control. Both
 * functions are pure geometry: frame picks a spot, and its result can be passed to frameClearOf.
 */
#include "core/capture/CaptureOverlayToolbar.h"

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

double clampLowWins(double value, double low, double high)
{
    // When the toolbar leaves no room, low exceeds high and the low edge is kept.
    return low > high ? low : std::min(std::max(value, low), high);
}

} // namespace

ScreenSelectionRect CaptureOverlayToolbar::frame(const ScreenSelectionRect& selection,
    const ScreenSelectionRect& toolbarSize, const ScreenSelectionRect& bounds, double gap, double margin)
{
    const ScreenSelectionRect s = selection.normalized();
    const ScreenSelectionRect b = bounds.normalized();
    // Bounds 100 wide with a margin of 8 allow at most 84.
    const double width = std::min(std::fabs(toolbarSize.width), std::max(b.width - 2 * margin, 1.0));
    const double height = std::min(std::fabs(toolbarSize.height), std::max(b.height - 2 * margin, 1.0));
    const double x = clampLowWins(s.x + s.width / 2 - width / 2, b.x + margin, b.maxX() - margin - width);

    const double above = s.maxY() + gap;
    // Bounds 0 to 600, margin 10, gap 8, height 40, selection 100 to 580: above would end at 628,
    // past 590, so below is tried and 52 fits.
    if (above + height <= b.maxY() - margin)
        return { x, above, width, height };
    const double below = s.y - gap - height;
    if (below >= b.y + margin)
        return { x, below, width, height };
    return { x, clampLowWins(above, b.y + margin, b.maxY() - margin - height), width, height };
}

ScreenSelectionRect CaptureOverlayToolbar::frameClearOf(const ScreenSelectionRect& frame,
    const ScreenSelectionRect& obstacle, const ScreenSelectionRect& selection,
    const ScreenSelectionRect& bounds, double margin)
{
    const ScreenSelectionRect f = frame.normalized();
    const ScreenSelectionRect o = obstacle.normalized();
    // Strict comparisons: frames that only touch do not overlap.
    const bool overlaps = f.x < o.maxX() && o.x < f.maxX() && f.y < o.maxY() && o.y < f.maxY();
    if (!overlaps)
        return frame;
    const double lowerEdge = std::max(selection.normalized().y, bounds.normalized().y);
    return { f.x, lowerEdge + margin, f.width, f.height };
}

} // namespace quorvel

/*
 * Converts a target into a crop rectangle in points and an even frame size in pixels, using the
 * display's scale.
 */
#include "core/recording/RecordingStreamPlanner.h"

#include <cmath>

namespace quorvel {

int RecordingStreamPlanner::pixelLength(double points, double scale)
{
    auto pixels = static_cast<long long>(std::round(std::fabs(points) * scale));
    // H.264 needs even sizes: 100.5 points at scale 1.5 is 150.75, rounded to 151, then lowered to
    // 150.
    pixels -= pixels % 2;
    return static_cast<int>(pixels < 2 ? 2 : pixels);
}

RecordingStreamPlan RecordingStreamPlanner::plan(
    const RecordingTarget& target, const ScreenCaptureDisplay& display)
{
    const ScreenSelectionRect frame = display.frame.normalized();
    if (target.isFullDisplay())
        return { std::nullopt, pixelLength(frame.width, display.scale),
            pixelLength(frame.height, display.scale) };

    const ScreenSelectionRect selection = target.region->appKitSelection(display).normalized();
    // Flips y from bottom-up to top-down: on a 1080-point-high display at y 0, a selection from
    // 100 to 300 starts 780 points from the top.
    const ScreenSelectionRect source { selection.x - frame.x, frame.maxY() - selection.maxY(),
        selection.width, selection.height };
    return { source, pixelLength(selection.width, display.scale),
        pixelLength(selection.height, display.scale) };
}

} // namespace quorvel

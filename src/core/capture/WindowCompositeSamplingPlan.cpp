/*
 * Picks four corner points, all moved inwards by one shared inset.
 */
#include "core/capture/WindowCompositeSamplingPlan.h"

#include <algorithm>

namespace quorvel {

std::optional<QList<QPoint>> WindowCompositeSamplingPlan::samplePoints(int width, int height)
{
    if (width < 4 || height < 4)
        return std::nullopt;
    const int shorter = std::min(width, height);
    // A shorter side of 600 gives 30, 100 gives 24, and 10 is capped at 4.
    const int inset = std::min(shorter < 480 ? 24 : shorter / 20, (shorter - 2) / 2);
    return QList<QPoint> { { inset, height - inset }, { width - inset, height - inset }, { inset, inset },
        { width - inset, inset } };
}

} // namespace quorvel

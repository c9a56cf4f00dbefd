#pragma once

#include <QList>
#include <QPoint>

#include <optional>

namespace quorvel {

// Where a window picture is sampled for the colours behind its transparent corners: just inside
// the bottom-left, bottom-right, top-left and top-right corners, in that order (pixel rows from
// the top). Nothing for a picture narrower or lower than 4 pixels.
namespace WindowCompositeSamplingPlan {

std::optional<QList<QPoint>> samplePoints(int width, int height);

} // namespace WindowCompositeSamplingPlan

} // namespace quorvel

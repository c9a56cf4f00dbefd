#pragma once

#include <QPainterPath>
#include <QSize>

class QPainter;

namespace quorvel {

// The drop shadow under an exported screenshot: the image outline, blurred, 5 pixels lower,
// black at 0.32, then the outline itself filled black at 0.28 (seen only where the screenshot
// is transparent).
namespace ExportShadow {

constexpr int margin = 28;
constexpr double offsetDown = 5;
constexpr double blur = 14;

void draw(QPainter& painter, const QPainterPath& outline, QSize pictureSize);

} // namespace ExportShadow

} // namespace quorvel

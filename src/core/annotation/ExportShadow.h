#pragma once

#include <QPainterPath>
#include <QRect>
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

// `imageArea` is where the screenshot goes. An opaque screenshot hides everything of the
// shadow under it, so then only the margin and the rounded corners are worked out: on a 4K
// picture that is a few percent of the pixels.
void draw(QPainter& painter, const QPainterPath& outline, QSize pictureSize, const QRect& imageArea,
    bool opaqueImage);

} // namespace ExportShadow

} // namespace quorvel

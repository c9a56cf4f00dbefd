#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace quorvel {

// Where the colour badge sits next to the pointer, in top-left view coordinates: to the right
// of and below the pointer, flipped left or above where it would leave the view, and at least
// 6 points inside it.
namespace ColorPickerBadgeLayout {

inline constexpr double pointerGap = 14;
inline constexpr double edgeMargin = 6;

// The badge for text of `textSize`: 8 margin, 18 swatch, 8 gap, text, 8 margin wide; at least
// 18 high plus 16.
QSizeF badgeSize(QSizeF textSize);
QRectF badgeRect(QSizeF textSize, QPointF pointer, const QRectF& bounds);

} // namespace ColorPickerBadgeLayout

} // namespace quorvel

/*
 * Sizes the colour badge from its text and places it near the pointer, flipping sides first and
 * clamping to the margins afterwards.
 */
#include "core/capture/ColorPickerBadgeLayout.h"

#include <algorithm>

namespace quorvel::ColorPickerBadgeLayout {

QSizeF badgeSize(QSizeF textSize)
{
    // Text of 100 by 14 gives a badge of 142 by 34.
    return { textSize.width() + 42, std::max(textSize.height(), 18.0) + 16 };
}

QRectF badgeRect(QSizeF textSize, QPointF pointer, const QRectF& bounds)
{
    const QSizeF size = badgeSize(textSize);
    double x = pointer.x() + pointerGap;
    if (x + size.width() > bounds.right())
        x = pointer.x() - size.width() - pointerGap;
    // The later limit wins when the view is narrower than the badge.
    x = std::max(x, bounds.left() + edgeMargin);
    // The flip test ignores the margin, so this still moves badges: in a view 800 wide with a 142
    // wide badge, pointer 640 gives 654, which fits unflipped and is pulled back to 652.
    x = std::min(x, bounds.right() - size.width() - edgeMargin);
    double y = pointer.y() + pointerGap;
    if (y + size.height() > bounds.bottom())
        y = pointer.y() - size.height() - pointerGap;
    y = std::min(y, bounds.bottom() - size.height() - edgeMargin);
    // The top limit comes last here, so a view that is too short keeps the badge's top edge
    // visible.
    y = std::max(y, bounds.top() + edgeMargin);
    return { QPointF(x, y), size };
}

} // namespace quorvel::ColorPickerBadgeLayout

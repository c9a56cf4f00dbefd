/*
 * Tries the right side, the left side, a narrowed width and finally a place over the anchor, then
 * settles the height.
 */
#include "core/windows/BesideFrame.h"

#include <algorithm>

namespace quorvel {

QRect BesideFrame::of(const QSize& size, const QRect& anchor, int leastWidth) const
{
    if (area.isEmpty())
        return { QPoint(anchor.right() + 1 + gap, anchor.center().y() - size.height() / 2), size };
    const QSize shown = size.boundedTo(area.size());
    // right() is the last pixel inside: with area.right() 999, anchor.right() 299 and gap 10, the
    // room is 690, from x 310 to 999.
    const int roomRight = area.right() - anchor.right() - gap;
    const int roomLeft = anchor.left() - gap - area.left();
    const bool rightHasMore = roomRight >= roomLeft;
    const int rightX = anchor.right() + 1 + gap;
    int width = shown.width();
    int x = 0;
    if (roomRight >= width) {
        x = rightX;
    } else if (roomLeft >= width) {
        x = anchor.left() - gap - width;
    } else if (std::max(roomRight, roomLeft) >= std::min(leastWidth, width)) {
        // With rooms of 250 and 180, a width of 400 and leastWidth 200, the window becomes 250
        // wide.
        width = std::max(roomRight, roomLeft);
        x = rightHasMore ? rightX : anchor.left() - gap - width;
    } else {
        // No room beside it: over the anchor, against the edge of the side with more room.
        x = rightHasMore ? area.right() + 1 - width : area.left();
    }
    const int height = shown.height();
    // The height was cut to the area's, so the clamp's bounds stay in order.
    const int y = std::clamp(anchor.center().y() - height / 2, area.top(), area.bottom() + 1 - height);
    return { x, y, width, height };
}

} // namespace quorvel

#pragma once

#include <QRect>
#include <QSize>

namespace quorvel {

// Where a window shown beside a part of another one (a list's row) goes, wholly on that
// window's display's free `area`: `gap` to the right of `anchor`, else to its left, narrowed to
// the room there but no narrower than `leastWidth`; where neither side has that room, over the
// anchor. Centred on the anchor's height. A window larger than the area shrinks to it.
struct BesideFrame {
    QRect area;
    int gap = 0;

    QRect of(const QSize& size, const QRect& anchor, int leastWidth) const;
};

} // namespace quorvel

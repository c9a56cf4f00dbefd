#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace quorvel {

// Where a window's frame goes so that all of it, its title bar first, is on one display's free
// area: the area that shows most of it, or `fallback` when none shows any. A frame larger than
// the area shrinks to it, no smaller than `least`; one that cannot shrink enough keeps its top
// left corner, and so its title bar, on the area. A frame wholly on one area stays as it is.
struct ReachableFrame {
    QList<QRect> areas;
    QRect fallback;

    QRect of(const QRect& frame, const QSize& least = {}) const;
};

} // namespace quorvel

#pragma once

#include <QRect>

namespace quorvel {

// How many pixels two rectangles share; 0 when they only touch or are apart.
inline qint64 overlapArea(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace quorvel

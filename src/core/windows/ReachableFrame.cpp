#include "core/windows/ReachableFrame.h"

#include "core/windows/OverlapArea.h"

#include <algorithm>

namespace quorvel {

namespace {

// The start of a span of `length` kept on [start, start + room): at its own place when that
// fits, against the far edge when it hangs over, at the start when it is longer than the room.
int keptStart(int place, int length, int start, int room)
{
    return std::max(start, std::min(place, start + room - length));
}

} // namespace

QRect ReachableFrame::of(const QRect& frame, const QSize& least) const
{
    QRect area = fallback;
    qint64 shown = 0;
    for (const QRect& each : areas) {
        if (each.contains(frame))
            return frame;
        if (const qint64 overlap = overlapArea(each, frame); overlap > shown) {
            area = each;
            shown = overlap;
        }
    }
    if (area.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(least);
    return { keptStart(frame.x(), size.width(), area.x(), area.width()),
        keptStart(frame.y(), size.height(), area.y(), area.height()), size.width(), size.height() };
}

} // namespace quorvel

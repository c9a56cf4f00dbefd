/*
 * Scales a point's distance from the display's top-left corner, which is the same in both systems,
 * by multiplying one way and dividing the other.
 */
#include "core/windows/DisplayPixels.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Zero, negative and NaN scales count as 1, so fromDevice never divides by zero.
double usableScale(double scale)
{
    return scale > 0 ? scale : 1;
}

} // namespace

QRect DisplayPixels::devicePixels() const
{
    return { geometry.topLeft(),
        QSize(
            qRound(geometry.width() * usableScale(scale)), qRound(geometry.height() * usableScale(scale))) };
}

QPointF DisplayPixels::toDevice(const QPointF& point) const
{
    const QPointF origin(geometry.topLeft());
    return origin + (point - origin) * usableScale(scale);
}

QPointF DisplayPixels::fromDevice(const QPointF& pixel) const
{
    const QPointF origin(geometry.topLeft());
    return origin + (pixel - origin) / usableScale(scale);
}

std::optional<QPointF> DisplayPixels::exactPlace(const QPointF& position, const QList<QPoint>& pixels) const
{
    for (const QPoint pixel : pixels) {
        const QPointF place = fromDevice(QPointF(pixel));
        // At a scale of 2 and origin 0, pixel 101 lies at 50.5 and so matches a position of 50 or
        // 51.
        if (std::fabs(place.x() - position.x()) <= 0.5 && std::fabs(place.y() - position.y()) <= 0.5)
            return place;
    }
    return std::nullopt;
}

} // namespace quorvel

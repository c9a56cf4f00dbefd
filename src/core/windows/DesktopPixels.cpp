#include "core/windows/DesktopPixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

// How far a point lies outside a rectangle of its side; 0 inside.
double distanceOutside(const QPointF& point, const QRectF& area)
{
    const double dx = std::max({ area.left() - point.x(), 0.0, point.x() - area.right() });
    const double dy = std::max({ area.top() - point.y(), 0.0, point.y() - area.bottom() });
    return std::hypot(dx, dy);
}

} // namespace

DesktopPixels::DesktopPixels(QList<DisplayPixels> displays)
    : m_displays(std::move(displays))
{
}

DesktopPixels DesktopPixels::ofScreens()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    QList<DisplayPixels> displays;
    for (const QScreen* screen : QGuiApplication::screens())
        displays.append({ screen->geometry(), screen->devicePixelRatio() });
    return DesktopPixels(std::move(displays));
}

QList<QRect> DesktopPixels::devicePixelDisplays() const
{
    QList<QRect> rects;
    for (const DisplayPixels& display : m_displays)
        rects.append(display.devicePixels());
    return rects;
}

qsizetype DesktopPixels::displayAtPixel(const QPoint& pixel) const
{
    for (qsizetype index = 0; index < m_displays.size(); ++index) {
        if (m_displays[index].devicePixels().contains(pixel))
            return index;
    }
    return -1;
}

qsizetype DesktopPixels::displayNear(const QPointF& point, Side side) const
{
    qsizetype nearest = -1;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype index = 0; index < m_displays.size(); ++index) {
        const DisplayPixels& display = m_displays[index];
        const QRectF area(side == Side::toolkit ? display.geometry : display.devicePixels());
        // Half-open, as pixels are: the right and bottom edges belong to the next display.
        if (point.x() >= area.left() && point.x() < area.right() && point.y() >= area.top()
            && point.y() < area.bottom())
            return index;
        if (const double apart = distanceOutside(point, area); apart < nearestDistance) {
            nearest = index;
            nearestDistance = apart;
        }
    }
    return nearest;
}

QPointF DesktopPixels::converted(const QPointF& point, qsizetype display, Side from) const
{
    if (display < 0)
        return point;
    const DisplayPixels& through = m_displays[display];
    return from == Side::toolkit ? through.toDevice(point) : through.fromDevice(point);
}

QRectF DesktopPixels::converted(const QRectF& rect, Side from) const
{
    const QRectF r = rect.normalized();
    // The far corner goes through the display of the rectangle's last pixel, not of the one
    // beyond it: a window ending where the next display begins lies on the first alone.
    const QPointF last = r.bottomRight() - QPointF(std::min(r.width(), 1.0), std::min(r.height(), 1.0));
    const QPointF topLeft = converted(r.topLeft(), displayNear(r.topLeft(), from), from);
    const QPointF bottomRight = converted(r.bottomRight(), displayNear(last, from), from);
    return { topLeft, bottomRight };
}

QPointF DesktopPixels::toDevice(const QPointF& point) const
{
    return converted(point, displayNear(point, Side::toolkit), Side::toolkit);
}

QRect DesktopPixels::toDevice(const QRect& rect) const
{
    // QRect::bottomRight() is its last pixel: the far edge is one beyond.
    return converted(QRectF(rect), Side::toolkit).toAlignedRect();
}

QPointF DesktopPixels::fromDevice(const QPointF& pixel) const
{
    return converted(pixel, displayNear(pixel, Side::device), Side::device);
}

QRectF DesktopPixels::fromDevice(const QRectF& pixels) const
{
    return converted(pixels, Side::device);
}

} // namespace quorvel

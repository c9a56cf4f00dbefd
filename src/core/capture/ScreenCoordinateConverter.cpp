/*
 * Maps points and rectangles between y-down Qt coordinates and y-up core or view coordinates. Each
 * mapping flips y against one height: the primary screen's bottom edge for global positions, the
 * view's own height for overlay positions. Points flip directly, while rectangles are normalized
 * and flip their far y edge, because the origin corner changes from top to bottom. The two
 * directions must stay exact inverses, so their formulas have to change together.
 */
#include "core/capture/ScreenCoordinateConverter.h"

namespace quorvel {

ScreenCoordinateConverter::ScreenCoordinateConverter(
    const QRectF& primaryGeometry, const QRectF& desktopGeometry)
    : m_primary(primaryGeometry)
    , m_desktop(desktopGeometry)
{
}

ScreenCoordinateConverter ScreenCoordinateConverter::forScreens(
    const QList<QRectF>& geometries, qsizetype primaryIndex)
{
    // With no screens both geometries are null, so global conversions only negate y.
    if (geometries.isEmpty())
        return { QRectF(), QRectF() };
    QRectF desktop;
    for (const QRectF& geometry : geometries)
        desktop = desktop.isNull() ? geometry : desktop.united(geometry);
    // An out-of-range index, including -1, falls back to the first screen, so at() below stays in
    // range.
    const qsizetype primary = primaryIndex >= 0 && primaryIndex < geometries.size() ? primaryIndex : 0;
    return { geometries.at(primary), desktop };
}

ScreenSelectionPoint ScreenCoordinateConverter::toCore(const QPointF& globalPoint) const
{
    return { globalPoint.x() - m_primary.left(), m_primary.top() + m_primary.height() - globalPoint.y() };
}

QPointF ScreenCoordinateConverter::toQt(const ScreenSelectionPoint& point) const
{
    return { point.x + m_primary.left(), m_primary.top() + m_primary.height() - point.y };
}

ScreenSelectionRect ScreenCoordinateConverter::toCore(const QRectF& globalRect) const
{
    const QRectF r = globalRect.normalized();
    // With a 1920 by 1080 primary at (0, 0), a 1280 by 1024 screen at (1920, 0) maps to x 1920 and
    // y = 1080 - 1024 = 56.
    return { r.x() - m_primary.left(), m_primary.top() + m_primary.height() - (r.y() + r.height()), r.width(),
        r.height() };
}

QRectF ScreenCoordinateConverter::toQt(const ScreenSelectionRect& rect) const
{
    const ScreenSelectionRect r = rect.normalized();
    return { r.x + m_primary.left(), m_primary.top() + m_primary.height() - (r.y + r.height), r.width,
        r.height };
}

ScreenCaptureDisplay ScreenCoordinateConverter::display(const QRectF& screenGeometry, double devicePixelRatio,
    std::optional<qint64> captureDisplayID, std::optional<QString> displayUUID) const
{
    // The frame and the desktop go through the same conversion, so regions can be measured against
    // either one.
    return ScreenCaptureDisplay::make(toCore(screenGeometry), devicePixelRatio, captureDisplayID,
        std::move(displayUUID), toCore(m_desktop));
}

ScreenSelectionPoint ScreenCoordinateConverter::toView(const QPointF& widgetPoint, double viewHeight)
{
    return { widgetPoint.x(), viewHeight - widgetPoint.y() };
}

QPointF ScreenCoordinateConverter::fromView(const ScreenSelectionPoint& viewPoint, double viewHeight)
{
    return { viewPoint.x, viewHeight - viewPoint.y };
}

ScreenSelectionRect ScreenCoordinateConverter::toView(const QRectF& widgetRect, double viewHeight)
{
    const QRectF r = widgetRect.normalized();
    // In a view 600 high, a widget rectangle at y 450 with height 50 gets y = 600 - 500 = 100, and
    // fromView() returns it to 450.
    return { r.x(), viewHeight - (r.y() + r.height()), r.width(), r.height() };
}

QRectF ScreenCoordinateConverter::fromView(const ScreenSelectionRect& viewRect, double viewHeight)
{
    const ScreenSelectionRect r = viewRect.normalized();
    return { r.x, viewHeight - (r.y + r.height), r.width, r.height };
}

} // namespace quorvel

#include "core/capture/CaptureOverlayFramePainter.h"

#include "core/capture/CaptureOverlayChromeGeometry.h"
#include "core/capture/CaptureOverlayPointerInteraction.h"
#include "core/capture/ScreenCoordinateConverter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {

constexpr double handleSize = CaptureOverlayPointerInteraction::defaultHandleSize;
// Outline, handles and their antialiasing reach this far around the selection's edges.
constexpr int edgeReach = 7;

QFont badgeFont(double pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(pointSize + 0.5));
    font.setWeight(QFont::DemiBold);
    return font;
}

const QFont& dimensionFont()
{
    static const QFont font = badgeFont(12);
    return font;
}

const QFont& colorFont()
{
    static const QFont font = badgeFont(11);
    return font;
}

ScreenSelectionRect viewBounds(const CaptureOverlayFrame& frame)
{
    return { 0, 0, frame.size.width(), frame.size.height() };
}

// The badge placements are worked out y up, as the rest of the overlay's geometry.
QRectF toWidget(const ScreenSelectionRect& rect, const CaptureOverlayFrame& frame)
{
    return ScreenCoordinateConverter::fromView(rect, frame.size.height());
}

QString colorText(const QColor& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

QRegion edgeBand(const QRectF& selection)
{
    const QRect outer = selection.toAlignedRect().adjusted(-edgeReach, -edgeReach, edgeReach, edgeReach);
    const QRect inner = selection.toAlignedRect().adjusted(edgeReach, edgeReach, -edgeReach, -edgeReach);
    return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

QRegion hole(const CaptureOverlayFrame& frame)
{
    return frame.selection ? QRegion(frame.selection->toAlignedRect()) : QRegion();
}

// What lies over the dimmed picture besides the hole.
QRegion marks(const CaptureOverlayFrame& frame)
{
    QRegion region;
    for (const QRectF& highlight : frame.windowHighlights)
        region += highlight.toAlignedRect().adjusted(-2, -2, 2, 2);
    if (frame.selection) {
        // An ellipse's outline runs inside the rectangle, away from the band.
        region += frame.ellipse ? QRegion(frame.selection->toAlignedRect().adjusted(-2, -2, 2, 2))
                                : edgeBand(*frame.selection);
        if (!frame.dimensionText.isEmpty())
            region += CaptureOverlayFramePainter::dimensionBadgeRect(frame).toAlignedRect().adjusted(
                -1, -1, 1, 1);
    }
    if (frame.pointerColor)
        region += CaptureOverlayFramePainter::colorBadgeRect(frame).toAlignedRect().adjusted(-1, -1, 1, 1);
    return region;
}

void paintDimming(QPainter& painter, const CaptureOverlayFrame& frame)
{
    const QColor dim(0, 0, 0, int(CaptureOverlayFramePainter::dimmingAlpha * 255 + 0.5));
    const QRectF all(QPointF(0, 0), frame.size);
    if (!frame.selection) {
        painter.fillRect(all, dim);
        return;
    }
    if (!frame.ellipse) {
        // Four bands instead of a path: no rasterising of the hole on every frame.
        const QRectF s = frame.selection->intersected(all);
        painter.fillRect(QRectF(0, 0, all.width(), s.top()), dim);
        painter.fillRect(QRectF(0, s.bottom(), all.width(), all.height() - s.bottom()), dim);
        painter.fillRect(QRectF(0, s.top(), s.left(), s.height()), dim);
        painter.fillRect(QRectF(s.right(), s.top(), all.width() - s.right(), s.height()), dim);
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(all);
    path.addEllipse(*frame.selection);
    painter.fillPath(path, dim);
}

void paintHandles(QPainter& painter, const CaptureOverlayFrame& frame)
{
    const ScreenSelectionRect selection
        = ScreenCoordinateConverter::toView(*frame.selection, frame.size.height());
    painter.setPen(QPen(frame.accent, 1.2));
    painter.setBrush(QColor(236, 236, 236, int(0.96 * 255)));
    for (const CaptureOverlayResizeHandle handle : allCases<CaptureOverlayResizeHandle>()) {
        const ScreenSelectionRect hit
            = CaptureOverlayPointerInteraction::hitRect(handle, selection, handleSize).normalized();
        const QRectF rect = toWidget(hit, frame);
        painter.drawRoundedRect(QRectF(rect.center().x() - 4, rect.center().y() - 4, 8, 8), 2, 2);
    }
}

void paintDimensionBadge(QPainter& painter, const CaptureOverlayFrame& frame)
{
    const QRectF badge = CaptureOverlayFramePainter::dimensionBadgeRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.72 * 255)));
    painter.drawRoundedRect(badge, 5, 5);
    painter.setFont(dimensionFont());
    painter.setPen(Qt::white);
    painter.drawText(badge.adjusted(8, 5, -8, -5), Qt::AlignCenter, frame.dimensionText);
}

void paintColorBadge(QPainter& painter, const CaptureOverlayFrame& frame)
{
    const QRectF badge = CaptureOverlayFramePainter::colorBadgeRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.66 * 255)));
    painter.drawRoundedRect(badge, 5, 5);
    const QRectF swatch(badge.left() + 7, badge.center().y() - 7, 14, 14);
    painter.setBrush(*frame.pointerColor);
    painter.setPen(QPen(QColor(255, 255, 255, int(0.62 * 255)), 1));
    painter.drawRoundedRect(swatch, 3, 3);
    painter.setFont(colorFont());
    painter.setPen(Qt::white);
    painter.drawText(
        QRectF(swatch.right() + 7, badge.top(), badge.right() - swatch.right() - 7, badge.height()),
        Qt::AlignLeft | Qt::AlignVCenter, colorText(*frame.pointerColor));
}

} // namespace

QRectF CaptureOverlayFramePainter::dimensionBadgeRect(const CaptureOverlayFrame& frame)
{
    const QFontMetricsF metrics(dimensionFont());
    const ScreenSelectionRect selection
        = ScreenCoordinateConverter::toView(*frame.selection, frame.size.height());
    return toWidget(CaptureOverlayChromeGeometry::dimensionBadge(selection,
                        metrics.horizontalAdvance(frame.dimensionText), metrics.height(), viewBounds(frame)),
        frame);
}

QRectF CaptureOverlayFramePainter::colorBadgeRect(const CaptureOverlayFrame& frame)
{
    const QFontMetricsF metrics(colorFont());
    const ScreenSelectionPoint pointer
        = ScreenCoordinateConverter::toView(*frame.pointer, frame.size.height());
    return toWidget(
        CaptureOverlayChromeGeometry::colorBadge(pointer,
            metrics.horizontalAdvance(colorText(*frame.pointerColor)), metrics.height(), viewBounds(frame)),
        frame);
}

void CaptureOverlayFramePainter::paint(QPainter& painter, const CaptureOverlayFrame& frame)
{
    const QRectF all(QPointF(0, 0), frame.size);
    if (!frame.frozen.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), frame.frozen);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    paintDimming(painter, frame);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRectF& highlight : frame.windowHighlights) {
        painter.fillRect(highlight, QColor(255, 255, 255, int(0.1 * 255)));
        QColor edge = frame.accent;
        edge.setAlphaF(0.95f);
        painter.setPen(QPen(edge, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(highlight.adjusted(1, 1, -1, -1));
    }
    if (!frame.selection) {
        if (frame.pointer && frame.pointerColor)
            paintColorBadge(painter, frame);
        return;
    }
    painter.setPen(QPen(frame.accent, 2));
    painter.setBrush(Qt::NoBrush);
    if (frame.ellipse)
        painter.drawEllipse(*frame.selection);
    else
        painter.drawRect(*frame.selection);
    if (frame.handles)
        paintHandles(painter, frame);
    if (!frame.dimensionText.isEmpty())
        paintDimensionBadge(painter, frame);
}

QRegion CaptureOverlayFramePainter::changed(
    const CaptureOverlayFrame& before, const CaptureOverlayFrame& after)
{
    if (before.frozen.cacheKey() != after.frozen.cacheKey() || before.size != after.size
        || before.accent != after.accent)
        return QRegion(QRect(QPoint(0, 0), after.size.toSize()));
    QRegion region = marks(before) + marks(after);
    if (before.selection != after.selection || before.ellipse != after.ellipse) {
        // An ellipse's dimming changes inside its box too.
        region
            += before.ellipse || after.ellipse ? hole(before) + hole(after) : hole(before).xored(hole(after));
    }
    return region;
}

} // namespace quorvel

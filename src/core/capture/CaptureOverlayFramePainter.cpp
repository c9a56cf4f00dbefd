/*
 * Paints an overlay frame and works out the region in which two frames differ. Each area is
 * painted in a fixed order: the picture with its dimming, window highlights, the selection's
 * outline and handles, then a badge. `changed` mirrors those steps through the marks helpers and
 * `hole`, so anything drawn further out or under a new condition needs the same change there, or
 * stale pixels stay on screen. Painting and region share the badge rectangle functions, which
 * keeps the two in step.
 */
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
    // Adding 0.5 before the cast rounds to the nearest whole pixel; a pixel size keeps the text
    // independent of the font's DPI scaling.
    font.setPixelSize(int(pointSize + 0.5));
    font.setWeight(QFont::DemiBold);
    return font;
}

const QFont& dimensionFont()
{
    // Made on the first call and not at program start, because Qt's font database needs the
    // application object to exist.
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
    // A selection at 100,100 of 200 x 100 gives an outer box at 93,93 of 214 x 114 and an inner
    // one at 107,107 of 186 x 86; only the ring between them is repainted.
    const QRect outer = selection.toAlignedRect().adjusted(-edgeReach, -edgeReach, edgeReach, edgeReach);
    const QRect inner = selection.toAlignedRect().adjusted(edgeReach, edgeReach, -edgeReach, -edgeReach);
    // A selection 14 pixels or less in either direction has no inner box left, so the whole outer
    // box counts as edge.
    return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

QRegion hole(const CaptureOverlayFrame& frame)
{
    return frame.selection ? QRegion(frame.selection->toAlignedRect()) : QRegion();
}

QRegion highlightMarks(const CaptureOverlayFrame& frame)
{
    QRegion region;
    // The outline is drawn just inside the highlight; the margin of 2 covers its antialiasing and
    // equals the one `paintArea` tests with.
    for (const QRectF& highlight : frame.windowHighlights)
        region += highlight.toAlignedRect().adjusted(-2, -2, 2, 2);
    return region;
}

// An ellipse's outline runs inside its box, away from the band.
QRegion outlineMarks(const CaptureOverlayFrame& frame)
{
    if (!frame.selection)
        return {};
    return frame.ellipse
        ? QRegion(frame.selection->toAlignedRect().adjusted(-edgeReach, -edgeReach, edgeReach, edgeReach))
        : edgeBand(*frame.selection);
}

QRegion dimensionMarks(const CaptureOverlayFrame& frame)
{
    // These checks must come first: `dimensionBadgeRect` dereferences the selection without
    // testing it.
    if (!frame.selection || frame.dimensionText.isEmpty())
        return {};
    return CaptureOverlayFramePainter::dimensionBadgeRect(frame).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRegion colorMarks(const CaptureOverlayFrame& frame)
{
    // The colour badge shows only while there is no selection, the same condition as in
    // `paintArea`; both optionals must be set before `colorBadgeRect` reads them.
    if (frame.selection || !frame.pointer || !frame.pointerColor)
        return {};
    return CaptureOverlayFramePainter::colorBadgeRect(frame).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void paintDimming(QPainter& painter, const CaptureOverlayFrame& frame, const QRectF& area)
{
    // 0.22 * 255 + 0.5 is 56.6, so alpha is 56. `dimmed` uses the same expression; if the two
    // differed, the shade would jump between the prepared picture and the live fill.
    const QColor dim(0, 0, 0, int(CaptureOverlayFramePainter::dimmingAlpha * 255 + 0.5));
    const QRectF all(QPointF(0, 0), frame.size);
    if (frame.selection && frame.ellipse) {
        QPainterPath path;
        // Odd-even filling leaves the ellipse clear, as its points lie in both shapes. A part of
        // the ellipse beyond `area` lies in one shape only and does get filled, so the painter's
        // clip has to keep it out.
        path.setFillRule(Qt::OddEvenFill);
        path.addRect(area);
        path.addEllipse(*frame.selection);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, dim);
        return;
    }
    // Bands around the hole, each cut to the area: no path to rasterise and no fill larger
    // than the part being repainted.
    QList<QRectF> bands;
    if (!frame.selection) {
        bands.append(all);
    } else {
        // In an 800 x 600 view, a selection at 100,50 of 200 x 100 gives bands of 800 x 50 above,
        // 800 x 450 below, 100 x 100 left and 500 x 100 right. They must not overlap, or the
        // translucent fill would darken twice. A selection wholly outside the view becomes an
        // empty rectangle, and the band below then covers everything.
        const QRectF s = frame.selection->intersected(all);
        bands = { QRectF(0, 0, all.width(), s.top()),
            QRectF(0, s.bottom(), all.width(), all.height() - s.bottom()),
            QRectF(0, s.top(), s.left(), s.height()),
            QRectF(s.right(), s.top(), all.width() - s.right(), s.height()) };
    }
    for (const QRectF& band : std::as_const(bands)) {
        const QRectF part = band.intersected(area);
        if (!part.isEmpty())
            painter.fillRect(part, dim);
    }
}

void paintHandles(QPainter& painter, const CaptureOverlayFrame& frame)
{
    // Hit rectangles are worked out y up, so the selection is flipped for them and each result
    // flipped back; the 8-pixel handle is drawn around the centre of its hit rectangle. The
    // selection must be set.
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

// Everything of the frame that falls in `area`, nothing outside it.
void copyImage(QPainter& painter, const QImage& image, const QRectF& area)
{
    // The source rectangle is in the image's own pixels: at ratio 2, an area at 10,20 of 30 x 40
    // reads from 20,40 a block of 60 x 80.
    const qreal ratio = image.devicePixelRatio();
    painter.drawImage(
        area, image, QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

void paintBase(QPainter& painter, const CaptureOverlayFrame& frame, const QRectF& area)
{
    // Every area starts alike, whatever the previous one left set.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Source mode writes the picture over what was there without blending, so repeated repaints do
    // not build up.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The prepared picture serves rectangular holes only, since the hole is restored by copying a
    // rectangle of `frozen`; an ellipse takes the path fill below.
    if (!frame.dimmed.isNull() && !frame.ellipse) {
        copyImage(painter, frame.dimmed, area);
        const QRectF hole = frame.selection ? frame.selection->intersected(area) : QRectF();
        if (!hole.isEmpty())
            copyImage(painter, frame.frozen, hole);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    if (!frame.frozen.isNull())
        copyImage(painter, frame.frozen, area);
    // Blending must be back on before the dimming: in Source mode the translucent black would
    // replace the picture and not darken it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintDimming(painter, frame, area);
}

void paintArea(QPainter& painter, const CaptureOverlayFrame& frame, const QRectF& area)
{
    paintBase(painter, frame, area);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRectF& highlight : frame.windowHighlights) {
        if (!highlight.adjusted(-2, -2, 2, 2).intersects(area))
            continue;
        // The fill is cut to the area, while the outline below is drawn whole and relies on the
        // clip to stay within it.
        painter.fillRect(highlight.intersected(area), QColor(255, 255, 255, int(0.1 * 255)));
        QColor edge = frame.accent;
        edge.setAlphaF(0.95f);
        painter.setPen(QPen(edge, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(highlight.adjusted(1, 1, -1, -1));
    }
    if (!frame.selection) {
        if (frame.pointer && frame.pointerColor
            && CaptureOverlayFramePainter::colorBadgeRect(frame).intersects(area))
            paintColorBadge(painter, frame);
        return;
    }
    const QRectF reach = frame.selection->adjusted(-edgeReach, -edgeReach, edgeReach, edgeReach);
    const QRectF inside = frame.selection->adjusted(edgeReach, edgeReach, -edgeReach, -edgeReach);
    // An area deep inside a rectangular selection meets neither outline nor handles and skips
    // both. An ellipse's curve crosses its box, so that shortcut does not hold for it.
    if (reach.intersects(area) && (frame.ellipse || !inside.contains(area))) {
        painter.setPen(QPen(frame.accent, 2));
        painter.setBrush(Qt::NoBrush);
        if (frame.ellipse)
            painter.drawEllipse(*frame.selection);
        else
            painter.drawRect(*frame.selection);
        if (frame.handles)
            paintHandles(painter, frame);
    }
    if (!frame.dimensionText.isEmpty()
        && CaptureOverlayFramePainter::dimensionBadgeRect(frame).intersects(area))
        paintDimensionBadge(painter, frame);
}

} // namespace

// The selection must be set. The text is measured with the font that paints it, so the badge fits
// its text.
QRectF CaptureOverlayFramePainter::dimensionBadgeRect(const CaptureOverlayFrame& frame)
{
    const QFontMetricsF metrics(dimensionFont());
    const ScreenSelectionRect selection
        = ScreenCoordinateConverter::toView(*frame.selection, frame.size.height());
    return toWidget(CaptureOverlayChromeGeometry::dimensionBadge(selection,
                        metrics.horizontalAdvance(frame.dimensionText), metrics.height(), viewBounds(frame)),
        frame);
}

// Both the pointer and its colour must be set; the width comes from the colour's hexadecimal text.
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

QImage CaptureOverlayFramePainter::dimmed(const QImage& frozen)
{
    QImage made = frozen.convertedTo(QImage::Format_RGB32);
    // The fill below works in device-independent units, so the ratio has to be in place before the
    // painter opens on the image.
    made.setDevicePixelRatio(frozen.devicePixelRatio());
    QPainter painter(&made);
    painter.fillRect(
        QRectF(QPointF(0, 0), made.deviceIndependentSize()), QColor(0, 0, 0, int(dimmingAlpha * 255 + 0.5)));
    return made;
}

void CaptureOverlayFramePainter::paint(QPainter& painter, const CaptureOverlayFrame& frame)
{
    paintArea(painter, frame, QRectF(QPointF(0, 0), frame.size));
}

void CaptureOverlayFramePainter::paint(
    QPainter& painter, const CaptureOverlayFrame& frame, const QRegion& region)
{
    // Rectangles of a QRegion do not overlap, so each pixel gets the translucent fills once. The
    // clip set here replaces any the caller had, and clipping is off on return.
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        paintArea(painter, frame, QRectF(rect));
    }
    painter.setClipping(false);
}

QRegion CaptureOverlayFramePainter::changed(
    const CaptureOverlayFrame& before, const CaptureOverlayFrame& after)
{
    // The cache key compares image identity, not pixels, so the test is cheap; an equal picture
    // built separately still repaints everything.
    if (before.frozen.cacheKey() != after.frozen.cacheKey() || before.size != after.size
        || before.accent != after.accent)
        return QRegion(QRect(QPoint(0, 0), after.size.toSize()));
    // Only the pieces that changed, each where it was and where it is: a moving pointer must
    // not repaint a window highlight that stayed.
    QRegion region;
    if (before.windowHighlights != after.windowHighlights)
        region += highlightMarks(before) + highlightMarks(after);
    const bool selectionMoved = before.selection != after.selection || before.ellipse != after.ellipse;
    if (selectionMoved || before.handles != after.handles)
        region += outlineMarks(before) + outlineMarks(after);
    if (selectionMoved) {
        // An ellipse's dimming changes inside its box too.
        region
            += before.ellipse || after.ellipse ? hole(before) + hole(after) : hole(before).xored(hole(after));
    }
    // The badge is placed from the selection, so a move shifts it even when its text stays the
    // same.
    if (selectionMoved || before.dimensionText != after.dimensionText)
        region += dimensionMarks(before) + dimensionMarks(after);
    // A selection that appears or goes away hides or shows this badge with the pointer unmoved.
    if (before.pointer != after.pointer || before.pointerColor != after.pointerColor || selectionMoved)
        region += colorMarks(before) + colorMarks(after);
    return region;
}

} // namespace quorvel

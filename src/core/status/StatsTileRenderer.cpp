/*
 * Paints the tile as a transparent image whose width follows its content. renderTile measures
 * every segment, sizes the image, then draws from left to right; both passes must add the same
 * widths and gaps, or the drawing would not fit the image. Coordinates are in points, and the
 * device pixel ratio maps them to pixels. Symbols come from a provider and are cached, while the
 * GPU glyph is drawn by hand. The minimal density takes a separate path with a fixed width and a
 * single symbol.
 */
#include "core/status/StatsTileRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorvel {

namespace {

const QString thinSpace = QString(QChar(0x2009));
const QString downArrow = QString(QChar(0x2193));
const QString upArrow = QString(QChar(0x2191));
const QString recordingDot = QString(QChar(0x25CF));

QFont fontOf(double pointSize, QFont::Weight weight)
{
    QFont font;
    // A pixel size keeps the text independent of the screen's DPI; the image's pixel ratio does
    // the scaling.
    font.setPixelSize(int(std::lround(pointSize)));
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

struct StatsTileRenderer::Layout {
    QFont valueFont;
    double iconSize;
    double gap; // after an icon or label, and the inset at both ends
    double spacing;
    QFont smallFont;
    QFont dotFont;
    QFont elapsedFont;
};

StatsTileRenderer::Layout StatsTileRenderer::layout(StatsTileDensity density)
{
    const bool full = density != StatsTileDensity::compact;
    // These values fill Layout by position, so their order must follow the struct's fields.
    return {
        fontOf(full ? 11 : 10, QFont::Normal),
        full ? 11.0 : 9.0,
        full ? 2.0 : 1.0,
        full ? 6.0 : 3.0,
        fontOf(9, QFont::Normal),
        fontOf(full ? 10 : 9, QFont::Medium),
        fontOf(full ? 10 : 9, QFont::Medium),
    };
}

// A zero, negative or NaN scale becomes 1, which keeps the pixel sizes in blankImage usable.
StatsTileRenderer::StatsTileRenderer(double barHeight, SymbolProvider symbols, double scale)
    : m_barHeight(std::round(barHeight))
    , m_symbols(std::move(symbols))
    , m_scale(scale > 0 ? scale : 1)
{
}

double StatsTileRenderer::ceilWidth(const QString& text, const QFont& font) const
{
    // Measuring and drawing share this rounding, so the positions of the second pass add up to the
    // width found in the first.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

QImage StatsTileRenderer::blankImage(double width) const
{
    // Rounded up to whole pixels: 41 by 22 points at scale 1.5 is 61.5 by 33, so 62 by 33.
    QImage image(QSize(int(std::ceil(width * m_scale)), int(std::ceil(m_barHeight * m_scale))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_scale);
    // A new QImage holds uninitialised pixels, so it must be cleared.
    image.fill(Qt::transparent);
    return image;
}

std::optional<QImage> StatsTileRenderer::symbolImage(const QString& name, double pointSize, double weight)
{
    if (name.isEmpty())
        return std::nullopt;
    const QString key
        = name + u'|' + QString::number(pointSize, 'f', 1) + u'|' + QString::number(weight, 'f', 1);
    if (const QImage* cached = m_symbolCache.object(key))
        return *cached;
    ++m_symbolLookups;
    std::optional<QImage> image = m_symbols ? m_symbols(name, pointSize) : std::nullopt;
    // A failed lookup is not cached, so the next request asks the provider again and raises the
    // count again.
    if (!image || image->isNull())
        return std::nullopt;
    // The cache owns this copy and may evict it later, so callers receive an image by value;
    // QImage shares the pixels until one side writes.
    m_symbolCache.insert(key, new QImage(*image));
    return image;
}

StatsTileImage StatsTileRenderer::renderTile(const QList<StatsSegment>& segments, StatsTileDensity density,
    const std::optional<RecordingOverlay>& overlay, const std::optional<StatsTileAppearance>& appearance)
{
    if (density == StatsTileDensity::minimal)
        return renderMinimalTile();

    const Layout l = layout(density);
    const double H = m_barHeight;
    const StatsTileAppearance colors = appearance.value_or(StatsTileAppearance {});
    // Without an overlay the ink is black whatever the appearance, and the result's flag is true;
    // an overlay brings in the appearance's colours and clears the flag.
    const QColor ink = overlay ? colors.label : QColor(Qt::black);

    // Fixed sample texts reserve the width, so the tile does not change size when a rate or quota
    // gains a digit.
    const double networkWidth = ceilWidth(downArrow + thinSpace + QStringLiteral("888M"), l.smallFont);
    const double quotaWidth = ceilWidth(QStringLiteral("100%"), l.smallFont);

    // A metric's leading part: the icon when there is one (the GPU glyph always), else its label.
    struct Measured {
        double width = 0;
        std::optional<QImage> icon;
        bool gpuGlyph = false;
    };
    QList<Measured> measured;
    double segmentsWidth = 0;
    for (const StatsSegment& segment : segments) {
        Measured m;
        switch (segment.kind) {
        case StatsSegment::Kind::network:
            m.width = networkWidth;
            break;
        case StatsSegment::Kind::codex:
            m.width = quotaWidth;
            break;
        case StatsSegment::Kind::metric: {
            m.gpuGlyph = segment.symbol == QLatin1StringView("custom.gpu");
            if (!m.gpuGlyph)
                m.icon = symbolImage(segment.symbol, l.iconSize);
            const double lead
                = (m.gpuGlyph || m.icon) ? l.iconSize : ceilWidth(segment.fallbackLabel, l.valueFont);
            // The drawing pass places the value at x + gap + lead, so this sum must change
            // together with it.
            m.width = l.gap + lead + ceilWidth(segment.value, l.valueFont);
            break;
        }
        }
        segmentsWidth += m.width;
        measured.append(m);
    }

    double overlayWidth = 0;
    double overlayGap = 0;
    if (overlay) {
        overlayWidth
            = ceilWidth(recordingDot, l.dotFont) + 2 + ceilWidth(overlay->elapsedText, l.elapsedFont);
        // The gap exists only when something follows the elapsed time, as in the drawing below.
        overlayGap = segments.isEmpty() ? 0 : l.spacing;
    }
    const double spacings = segments.size() > 1 ? l.spacing * double(segments.size() - 1) : 0;
    // In the full density, two segments of 40 and 50 without an overlay give 2 + 90 + 6 + 2 = 100.
    const double width = std::ceil(l.gap + overlayWidth + overlayGap + segmentsWidth + spacings + l.gap);

    StatsTileImage result { blankImage(width), !overlay.has_value() };
    QPainter painter(&result.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Every text is centred vertically in the bar, in a box exactly its own ceiling width wide.
    auto drawText = [&](const QString& text, const QFont& font, const QColor& color, double x) {
        const double textHeight = QFontMetricsF(font).height();
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(x, (H - textHeight) / 2, ceilWidth(text, font), textHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    };
    auto drawInBand = [&](const QString& text, double x, double top, double bandWidth, double bandHeight) {
        painter.setFont(l.smallFont);
        painter.setPen(ink);
        painter.drawText(
            QRectF(x, top, bandWidth, bandHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    };

    double x = l.gap;
    if (overlay) {
        drawText(recordingDot, l.dotFont, overlay->isPaused ? colors.secondaryLabel : colors.recordingRed, x);
        x += ceilWidth(recordingDot, l.dotFont) + 2;
        drawText(overlay->elapsedText, l.elapsedFont, ink, x);
        x += ceilWidth(overlay->elapsedText, l.elapsedFont);
        if (!segments.isEmpty())
            x += l.spacing;
    }

    for (qsizetype i = 0; i < segments.size(); ++i) {
        const StatsSegment& segment = segments[i];
        const Measured& m = measured[i];
        switch (segment.kind) {
        case StatsSegment::Kind::network: {
            // Two 9-point bands stacked in the middle 18 points of the bar, download on top.
            const double top = (H - 18) / 2;
            // With H = 22 the bands cover 2…11 and 11…20.
            drawInBand(downArrow + thinSpace + segment.down, x, top, networkWidth, 9);
            drawInBand(upArrow + thinSpace + segment.up, x, top + 9, networkWidth, 9);
            x += networkWidth;
            break;
        }
        case StatsSegment::Kind::codex:
            painter.setFont(l.smallFont);
            painter.setPen(ink);
            // A short quota is centred in the room reserved for 100%, and x still moves by that
            // whole width.
            painter.drawText(QRectF(x, 0, quotaWidth, H), Qt::AlignCenter | Qt::TextDontClip, segment.value);
            x += quotaWidth;
            break;
        case StatsSegment::Kind::metric: {
            const double iconTop = (H - l.iconSize) / 2;
            double valueX;
            if (m.gpuGlyph) {
                painter.save();
                // Maps y to H − y, because drawGPUGlyph draws with y upwards. iconTop needs no
                // change: the icon is centred, so both margins are equal, 5.5 each for H = 22 and
                // size 11.
                painter.translate(0, H);
                painter.scale(1, -1);
                drawGPUGlyph(painter, QPointF(x, iconTop), l.iconSize, ink);
                painter.restore();
                valueX = x + l.gap + l.iconSize;
            } else if (m.icon) {
                painter.drawImage(QRectF(x, iconTop, l.iconSize, l.iconSize), *m.icon);
                valueX = x + l.gap + l.iconSize;
            } else {
                drawText(segment.fallbackLabel, l.valueFont, ink, x);
                valueX = x + l.gap + ceilWidth(segment.fallbackLabel, l.valueFont);
            }
            drawText(segment.value, l.valueFont, ink, valueX);
            x = valueX + ceilWidth(segment.value, l.valueFont);
            break;
        }
        }
        if (i + 1 < segments.size())
            x += l.spacing;
    }
    return result;
}

StatsTileImage StatsTileRenderer::renderMinimalTile()
{
    StatsTileImage result { blankImage(minimalWidth), true };
    // The second symbol is tried only when the first is absent; with neither, the image stays
    // fully transparent.
    std::optional<QImage> gauge = symbolImage(QStringLiteral("gauge.with.needle"), 12);
    if (!gauge)
        gauge = symbolImage(QStringLiteral("speedometer"), 12);
    if (!gauge)
        return result;
    // The size is in points, so a high-resolution symbol is not drawn too large; unlike the icons
    // in renderTile it keeps its proportions.
    const QSizeF size = gauge->deviceIndependentSize();
    QPainter painter(&result.image);
    painter.drawImage(QRectF((minimalWidth - size.width()) / 2, (m_barHeight - size.height()) / 2,
                          size.width(), size.height()),
        *gauge);
    return result;
}

void StatsTileRenderer::drawGPUGlyph(QPainter& painter, QPointF p, double s, const QColor& color)
{
    QPen pen(color, 1.1);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 0.6 inset leaves room for half of the 1.1 pen, so the outline stays inside the square at
    // the sides. At s = 11 the body is 9.8 wide and spans 3.08 to 9.46 above p.y.
    const QRectF body(p.x() + 0.6, p.y() + 0.28 * s, s - 1.2, 0.58 * s);
    painter.drawRoundedRect(body, 1.6, 1.6);
    const QPointF fanCentre(body.center().x() - 0.16 * s, body.center().y());
    painter.drawEllipse(fanCentre, 0.17 * s, 0.17 * s);
    const double barX = body.center().x() + 0.18 * s;
    // y grows upwards here: the body's bottom edge is its smaller y.
    painter.drawLine(QPointF(barX, body.top() + 2), QPointF(barX, body.bottom() - 2));
    for (double share : { 0.25, 0.5, 0.75 }) {
        // At s = 11 the legs stand 2.45, 4.9 and 7.35 from the body's left edge and reach from
        // 0.66 up to 3.08.
        const double legX = body.left() + body.width() * share;
        painter.drawLine(QPointF(legX, p.y() + 0.06 * s), QPointF(legX, body.top()));
    }
    painter.restore();
}

} // namespace quorvel

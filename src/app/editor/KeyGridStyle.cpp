/*
 * Provides the drawing helpers, fonts and colours the key tiles share. Plates go through a pixmap
 * cache kept for the life of the program, whereas text is drawn directly on the caller's painter.
 * Text and accent colours are looked up in the widget's palette at each call, so a palette change
 * shows at the next repaint; the system hues come from the action icon colours, which keeps dots
 * and badges in step.
 */
#include "app/editor/KeyGridStyle.h"

#include "app/panel/ActionIcon.h"
#include "app/panel/PanelSearchPalette.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace quorvel::KeyGridStyle {

namespace {

// Lets the colour functions below accept a null widget, which gets a default-constructed palette.
QPalette palette(const QWidget* widget)
{
    return widget ? widget->palette() : QPalette();
}

QFont sized(QFont font, int pixelSize, QFont::Weight weight)
{
    // Qt rejects pixel sizes of zero or less, so a size that scales down to 0 becomes 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    return sized(QFont(), pixelSize, weight);
}

QFont monospacedSystemFont(int pixelSize, QFont::Weight weight)
{
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixelSize, weight);
}

// The plate is rendered at the origin and then copied to the rect's corner, so equal plates at
// different places share one pixmap. The static cache has no lock and QPixmap belongs to the GUI
// thread, so call this from there only.
void drawPlate(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill,
    const std::optional<QColor>& border)
{
    if (rect.isEmpty())
        return;
    // The device's pixel ratio keeps plates sharp on scaled screens: a 48-point side at ratio 1.5
    // is rendered as 72 pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Everything that changes the pixels must be in the key, or one plate would be shown for
    // another. Whether a border exists is stored apart from its colour, because no border and a
    // transparent border give different shapes: the latter's fill is inset.
    const QString key = QString::asprintf("%.2f %.2f %.2f %08x %08x %d %.2f", rect.width(), rect.height(),
        cornerRadius, fill.rgba(), border.value_or(Qt::transparent).rgba(), border.has_value(), ratio);
    static QHash<QString, QPixmap> plates;
    auto cached = plates.constFind(key);
    if (cached == plates.cend()) {
        // Colours come from a short fixed list and the accent, so the cache stays small; the bound
        // only guards against a caller that varies them freely.
        constexpr qsizetype mostPlates = 256;
        // Emptied before the insertion below, so the iterator taken from that insertion stays
        // valid for the final draw.
        if (plates.size() >= mostPlates)
            plates.clear();
        // Rounded up so that a fractional size does not lose its last row or column.
        QPixmap plate(qCeil(rect.width() * ratio), qCeil(rect.height() * ratio));
        plate.setDevicePixelRatio(ratio);
        plate.fill(Qt::transparent);
        QPainter shape(&plate);
        shape.setRenderHint(QPainter::Antialiasing);
        const QRectF area(QPointF(0, 0), rect.size());
        if (border) {
            shape.setPen(QPen(*border, 1));
            shape.setBrush(fill);
            // A pen is centred on its path, so the path moves in by half the pen's width. For a
            // 48-wide plate it runs from 0.5 to 47.5 and the stroke covers 0 to 48 exactly. The
            // radius shrinks by the same half, 10 to 9.5, so the outer edge keeps the radius asked
            // for.
            const qreal radius = std::max<qreal>(0, cornerRadius - 0.5);
            shape.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        } else {
            shape.setPen(Qt::NoPen);
            shape.setBrush(fill);
            shape.drawRoundedRect(area, cornerRadius, cornerRadius);
        }
        // Painting must end before the pixmap is copied into the cache.
        shape.end();
        cached = plates.insert(key, plate);
    }
    painter.drawPixmap(rect.topLeft(), *cached);
}

void drawElidedLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour,
    const QString& text, Qt::Alignment alignment)
{
    // The font and pen stay set on the caller's painter afterwards. The text is measured with the
    // same font it is drawn in, so the ellipsis falls where the line really runs out of room.
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, alignment | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

QColor controlBackground()
{
    return { 46, 46, 48 };
}
QColor separator()
{
    return { 84, 84, 88 };
}

QColor label(const QWidget* widget)
{
    // Replaces any alpha the palette's text colour already has.
    return withAlpha(palette(widget).color(QPalette::WindowText), 0.85);
}
QColor secondaryLabel(const QWidget* widget)
{
    return PanelSearchPalette::secondaryText(palette(widget));
}
QColor tertiaryLabel(const QWidget* widget)
{
    return PanelSearchPalette::tertiaryText(palette(widget));
}

QColor accent(const QWidget* widget)
{
    return palette(widget).color(QPalette::Highlight);
}

QColor systemGreen()
{
    return ActionIcon::color(ActionBadgeColor::green);
}
QColor systemYellow()
{
    return ActionIcon::color(ActionBadgeColor::yellow);
}
QColor systemRed()
{
    return ActionIcon::color(ActionBadgeColor::red);
}
QColor systemOrange()
{
    return ActionIcon::color(ActionBadgeColor::orange);
}
QColor systemBlue()
{
    return ActionIcon::color(ActionBadgeColor::blue);
}

} // namespace quorvel::KeyGridStyle

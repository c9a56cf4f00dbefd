#pragma once

#include "app/views/DarkAppearanceColours.h"

#include <QColor>
#include <QFont>

#include <optional>

class QPainter;
class QRectF;
class QWidget;

namespace quorvel {

// The named colours and fonts of the key grids in the one dark appearance. Text and accent
// colours are read from the widget's palette, so they follow the palette the panel is given; the
// plate colours are fixed.
namespace KeyGridStyle {

// Sizes in pixels, which are the grids' points.
QFont systemFont(int pixelSize, QFont::Weight weight);
QFont monospacedSystemFont(int pixelSize, QFont::Weight weight);

// A rounded plate filling `rect`, with a one-pixel border drawn inside it when one is given (as a
// layer border is); a dot is a plate whose radius is half its side. Plates are drawn from a small
// cache of pixmaps: Qt's raster engine hands every antialiased fill of more than about a hundred
// spans to its thread pool, which can cost a millisecond per tile, while copying a pixmap costs
// microseconds.
void drawPlate(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill,
    const std::optional<QColor>& border = std::nullopt);

// One line of text in `rect`, shortened with an ellipsis at the end when it does not fit.
void drawElidedLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour,
    const QString& text, Qt::Alignment alignment);

using DarkAppearanceColours::withAlpha;

// Opaque, so that "at alpha x" means the same to every caller.
QColor controlBackground();
QColor separator();

// Text levels follow the widget's text colour, as the rest of the panel's text does.
QColor label(const QWidget* widget);
QColor secondaryLabel(const QWidget* widget);
QColor tertiaryLabel(const QWidget* widget);

QColor accent(const QWidget* widget);

QColor systemGreen();
QColor systemYellow();
QColor systemRed();
QColor systemOrange();
QColor systemBlue();

} // namespace KeyGridStyle
} // namespace quorvel

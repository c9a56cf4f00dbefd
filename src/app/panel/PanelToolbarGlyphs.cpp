/*
 * Draws the toolbar's icons from vector shapes, in black on transparent images with two pixels per
 * point. Glyph coordinates are fractions of the requested size, so one routine serves any size.
 * The result is a template: tinted keeps its alpha and replaces its colour, which is why the
 * drawing code uses plain black throughout.
 */
#include "app/panel/PanelToolbarGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorvel::PanelToolbarGlyphs {
namespace {

constexpr qreal pixelRatio = 2;

// A transparent image and a painter in points with y growing upward, as the glyphs are measured.
struct Canvas {
    // Declared before the painter so that it is destroyed after it; a painter must not outlive the
    // image it draws on.
    QImage image;
    QPainter painter;

    explicit Canvas(double size)
        : image(int(std::ceil(size * pixelRatio)), int(std::ceil(size * pixelRatio)),
            QImage::Format_ARGB32_Premultiplied)
    {
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the bottom edge and then flips y. At size 15, a point at y = 12
        // lands 3 points below the top.
        painter.translate(0, size);
        painter.scale(1, -1);
    }
};

void strokeWith(QPainter& painter, double width)
{
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

void fillWith(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
}

void drawHourglass(QPainter& p, double s)
{
    const double w = s / 12;
    strokeWith(p, w * 1.1);
    p.drawLine(QPointF(0.22 * s, 0.92 * s), QPointF(0.78 * s, 0.92 * s));
    p.drawLine(QPointF(0.22 * s, 0.08 * s), QPointF(0.78 * s, 0.08 * s));
    QPainterPath glass;
    glass.moveTo(0.3 * s, 0.92 * s);
    // Each side is two curves meeting at mid-height, at 0.46 and 0.54 of the size. The neck
    // between their centre lines is 0.08 of the size, or 1.2 points at size 15.
    glass.cubicTo(0.3 * s, 0.66 * s, 0.46 * s, 0.58 * s, 0.46 * s, 0.5 * s);
    glass.cubicTo(0.46 * s, 0.42 * s, 0.3 * s, 0.34 * s, 0.3 * s, 0.08 * s);
    glass.moveTo(0.7 * s, 0.92 * s);
    glass.cubicTo(0.7 * s, 0.66 * s, 0.54 * s, 0.58 * s, 0.54 * s, 0.5 * s);
    glass.cubicTo(0.54 * s, 0.42 * s, 0.7 * s, 0.34 * s, 0.7 * s, 0.08 * s);
    p.drawPath(glass);
    fillWith(p);
    QPainterPath sand;
    sand.moveTo(0.36 * s, 0.14 * s);
    sand.lineTo(0.64 * s, 0.14 * s);
    sand.lineTo(0.5 * s, 0.3 * s);
    sand.closeSubpath();
    p.drawPath(sand);
}

void drawCupAndSaucer(QPainter& p, double s)
{
    const double w = s / 12;
    strokeWith(p, w * 1.1);
    QPainterPath cup;
    cup.moveTo(0.14 * s, 0.7 * s);
    cup.lineTo(0.7 * s, 0.7 * s);
    cup.lineTo(0.66 * s, 0.36 * s);
    cup.quadTo(0.64 * s, 0.24 * s, 0.52 * s, 0.24 * s);
    cup.lineTo(0.32 * s, 0.24 * s);
    cup.quadTo(0.2 * s, 0.24 * s, 0.18 * s, 0.36 * s);
    cup.closeSubpath();
    p.drawPath(cup);
    // Angles are in sixteenths of a degree. The half turn from -90 degrees covers the right half,
    // and the flipped y axis does not change that.
    p.drawArc(QRectF(0.58 * s, 0.4 * s, 0.3 * s, 0.24 * s), -90 * 16, 180 * 16);
    p.drawLine(QPointF(0.06 * s, 0.1 * s), QPointF(0.84 * s, 0.1 * s));
    p.drawLine(QPointF(0.34 * s, 0.8 * s), QPointF(0.34 * s, 0.92 * s));
    p.drawLine(QPointF(0.5 * s, 0.8 * s), QPointF(0.5 * s, 0.92 * s));
}

void drawDesktopComputer(QPainter& p, double s)
{
    const double w = s / 12;
    strokeWith(p, w * 1.1);
    p.drawRoundedRect(QRectF(0.06 * s, 0.3 * s, 0.88 * s, 0.6 * s), 0.08 * s, 0.08 * s);
    p.drawLine(QPointF(0.5 * s, 0.3 * s), QPointF(0.5 * s, 0.12 * s));
    p.drawLine(QPointF(0.3 * s, 0.1 * s), QPointF(0.7 * s, 0.1 * s));
}

void drawEllipsisCircle(QPainter& p, double s)
{
    const double w = s / 12;
    strokeWith(p, w * 1.1);
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.43 * s, 0.43 * s);
    fillWith(p);
    const double d = 0.065 * s;
    for (const double x : { 0.3, 0.5, 0.7 })
        p.drawEllipse(QPointF(x * s, 0.5 * s), d, d);
}

} // namespace

QImage calculatorGlyph(double s)
{
    Canvas canvas(s);
    QPainter& p = canvas.painter;
    const QRectF body((s - 0.66 * s) / 2, 0.06 * s, 0.66 * s, 0.88 * s);
    strokeWith(p, std::max(s / 15, 1.0));
    p.drawRoundedRect(body, 0.11 * s, 0.11 * s);
    fillWith(p);
    // With y growing upward, bottom() is the body's upper edge on screen, so the calculator's
    // display sits at the top, from 0.67 to 0.84 of the size.
    p.drawRoundedRect(
        QRectF(body.left() + 0.1 * s, body.bottom() - 0.27 * s, body.width() - 0.2 * s, 0.17 * s), 0.03 * s,
        0.03 * s);
    const double d = 0.085 * s;
    // The step is what remains after the margins and one dot, halved for the two gaps between
    // three dots. Across, (0.66 - 0.26 - 0.085) / 2 gives 0.1575 of the size, about 2.36 points at
    // size 15. The larger 0.44 taken off the height keeps the top row below the display.
    const double columnStep = (body.width() - 0.26 * s - d) / 2;
    const double rowStep = (body.height() - 0.44 * s - d) / 2;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            p.drawEllipse(QRectF(
                body.left() + 0.13 * s + column * columnStep, body.top() + 0.13 * s + row * rowStep, d, d));
        }
    }
    p.end();
    return canvas.image;
}

QImage glyph(Glyph which, double size)
{
    // calculatorGlyph makes its own canvas, so this case returns early and does not reach the
    // switch.
    if (which == Glyph::calculator)
        return calculatorGlyph(size);
    Canvas canvas(size);
    switch (which) {
    case Glyph::hourglass:
        drawHourglass(canvas.painter, size);
        break;
    case Glyph::cupAndSaucer:
        drawCupAndSaucer(canvas.painter, size);
        break;
    case Glyph::desktopComputer:
        drawDesktopComputer(canvas.painter, size);
        break;
    case Glyph::ellipsisCircle:
    case Glyph::calculator:
        drawEllipsisCircle(canvas.painter, size);
        break;
    }
    canvas.painter.end();
    return canvas.image;
}

QImage tinted(const QImage& templateImage, const QColor& colour)
{
    QImage image = templateImage;
    QPainter painter(&image);
    // SourceIn multiplies the new colour by the alpha already in the image: clear pixels stay
    // clear and a half-covered edge gets the tint at half strength. Painting detaches the copy, so
    // the caller's template is unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), colour);
    return image;
}

} // namespace quorvel::PanelToolbarGlyphs

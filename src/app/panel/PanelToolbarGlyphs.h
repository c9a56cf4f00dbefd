#pragma once

#include <QImage>

namespace quorvel {

// The small line images of the panel's toolbar, drawn in black on transparent at twice the
// pixel density; the buttons colour them with their tint (they are template images).
namespace PanelToolbarGlyphs {

enum class Glyph { calculator, hourglass, cupAndSaucer, desktopComputer, ellipsisCircle };

// An s × s point image.
QImage calculatorGlyph(double size);
QImage glyph(Glyph glyph, double size = 15);
// The template's shape filled with one colour.
QImage tinted(const QImage& templateImage, const QColor& colour);

} // namespace PanelToolbarGlyphs

} // namespace quorvel

/*
 * Gives out the grid colours as values made afresh on each call, so nothing is cached here and a
 * changed accent shows at the next call. Text levels are white at falling alpha, while the plate
 * and system hues are opaque; withAlpha() derives a faded variant from any of them.
 */
#include "editor/KeyGridColours.h"

#include <QPalette>
#include <QWidget>

namespace quorvel::KeyGridColours {

// Works on its own copy and replaces the alpha instead of multiplying it: label() at 0.5 ends half
// opaque, not at 0.5 of its 0.85.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor controlBackground()
{
    return { 46, 46, 48 };
}
QColor separator()
{
    return { 84, 84, 88 };
}

QColor label()
{
    // Alpha is out of 255 here: 217 is about 0.85, and the two weaker levels below are about 0.55
    // and 0.25.
    return { 255, 255, 255, 217 };
}
QColor secondaryLabel()
{
    return { 255, 255, 255, 140 };
}
QColor tertiaryLabel()
{
    return { 255, 255, 255, 64 };
}

QColor accent(const QWidget* widget)
{
    // A null widget is allowed and falls back to a default-constructed palette.
    return widget ? widget->palette().color(QPalette::Highlight) : QPalette().color(QPalette::Highlight);
}

QColor systemGreen()
{
    return { 48, 209, 88 };
}
QColor systemYellow()
{
    return { 255, 214, 10 };
}
QColor systemRed()
{
    return { 255, 69, 58 };
}
QColor systemOrange()
{
    return { 255, 159, 10 };
}
QColor systemBlue()
{
    return { 10, 132, 255 };
}
QColor systemTeal()
{
    return { 64, 200, 224 };
}
QColor systemIndigo()
{
    return { 94, 92, 230 };
}
QColor systemPurple()
{
    return { 191, 90, 242 };
}
QColor systemPink()
{
    return { 255, 55, 95 };
}
QColor systemBrown()
{
    return { 172, 142, 104 };
}
QColor systemGray()
{
    return { 152, 152, 157 };
}
QColor darkGray()
{
    return { 85, 85, 85 };
}

} // namespace quorvel::KeyGridColours

/*
 * Fixed colour values, the label and separator ones being white at different opacities, with two
 * helpers that derive further colours from a given one.
 */
#include "app/views/DarkAppearanceColours.h"

#include <algorithm>

namespace quorvel::DarkAppearanceColours {
namespace {

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

QColor label()
{
    return white(0.85);
}
QColor secondaryLabel()
{
    return white(0.55);
}
QColor tertiaryLabel()
{
    return white(0.25);
}
QColor quaternaryLabel()
{
    return white(0.10);
}
QColor separator()
{
    return white(0.10);
}
QColor windowBackground()
{
    return QColor(31, 31, 31);
}
QColor controlBackground()
{
    return QColor(30, 30, 30);
}
QColor controlAccent()
{
    return QColor(10, 132, 255);
}
QColor systemRed()
{
    return QColor(255, 69, 58);
}
QColor brandAccent()
{
    return QColor::fromRgbF(0.52f, 0.51f, 0.91f, 1);
}

// Multiplies the opacity instead of replacing it: secondaryLabel() at 0.5 goes from 0.55 to about
// 0.275. The clamp means the result is never more opaque than the colour passed in.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(colour.alphaF() * float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

// Channels are mixed separately: at 0.25, one going from 0.2 to 0.6 becomes 0.3. The clamp rules
// out overshooting either end.
QColor blended(const QColor& from, const QColor& to, double fraction)
{
    const float t = float(std::clamp(fraction, 0.0, 1.0));
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
        mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace quorvel::DarkAppearanceColours

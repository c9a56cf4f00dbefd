/*
 * Builds a font from the application's default, changing only style hint, pixel size and weight.
 */
#include "app/views/SystemFont.h"

#include <cmath>

namespace quorvel {

QFont systemFont(double points, QFont::Weight weight)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(std::lround(points)));
    font.setWeight(weight);
    return font;
}

} // namespace quorvel

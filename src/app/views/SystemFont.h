#pragma once

#include <QFont>

namespace quorvel {

// The desktop's sans-serif font at a size in points, where a point is one logical pixel, as all
// of the app's hand-drawn geometry is measured. Sizes round to whole pixels (a half rounds up).
// Its digits are of equal width in the fonts the app ships with, so columns of figures line up.
QFont systemFont(double points, QFont::Weight weight = QFont::Normal);

} // namespace quorvel

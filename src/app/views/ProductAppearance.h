#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace quorvel {

// The one dark appearance of the product, whatever the desktop's theme.
namespace ProductAppearance {

QPalette darkPalette();
// Gives a window and its children the dark palette even before the application applies it.
void applyDark(QWidget* window);

// Text colours of the dark appearance beside the primary text: secondary labels (hints,
// summaries, list icons) and tertiary ones (section headers).
QColor secondaryLabelColour();
QColor tertiaryLabelColour();

// `base` resized to `size` on the scale where body text is 13, the scale the layouts were drawn
// on, so small print stays smaller than the desktop's body text whatever its size.
QFont scaledFont(QFont base, qreal size);

} // namespace ProductAppearance
} // namespace quorvel

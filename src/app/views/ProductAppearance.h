#pragma once

#include <QColor>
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

} // namespace ProductAppearance
} // namespace quorvel

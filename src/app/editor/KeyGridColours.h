#pragma once

#include <QColor>

class QWidget;

namespace quorvel {

// The named colours of the key grids in the one dark appearance. Colours that follow the user's
// choice (the accent) are read from the widget's palette; the rest are fixed.
namespace KeyGridColours {

QColor withAlpha(QColor colour, qreal alpha);

// Opaque, so that "at alpha x" means the same to every caller.
QColor controlBackground();
QColor separator();

QColor label();
QColor secondaryLabel();
QColor tertiaryLabel();

QColor accent(const QWidget* widget);

QColor systemGreen();
QColor systemYellow();
QColor systemRed();
QColor systemOrange();
QColor systemBlue();
QColor systemTeal();
QColor systemIndigo();
QColor systemPurple();
QColor systemPink();
QColor systemBrown();
QColor systemGray();
QColor darkGray();

} // namespace KeyGridColours
} // namespace quorvel

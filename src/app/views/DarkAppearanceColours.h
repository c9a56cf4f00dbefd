#pragma once

#include <QColor>

namespace quorvel {

// The named system colours of the fixed dark appearance the panel and other floating windows
// keep whatever the desktop theme is, plus the brand accent.
namespace DarkAppearanceColours {

QColor label(); // primary text
QColor secondaryLabel();
QColor tertiaryLabel();
QColor quaternaryLabel(); // tracks, placeholders, hairlines
QColor separator();
QColor windowBackground();
QColor controlBackground();
QColor controlAccent(); // the desktop's selection blue
QColor systemRed();
// The product's own indigo, used for the brand mark and live data.
QColor brandAccent();

// The colour at `alpha` of its own opacity: a translucent system colour stays as faint
// relative to the others as it was.
QColor withAlpha(QColor colour, double alpha);
// `from` moved toward `to` by `fraction` 0…1, alpha included.
QColor blended(const QColor& from, const QColor& to, double fraction);

} // namespace DarkAppearanceColours

} // namespace quorvel

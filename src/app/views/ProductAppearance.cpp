/*
 * Builds the dark palette, supplies two translucent label colours and scales fonts against a body
 * size of 13. Placeholder text takes the secondary label colour, so changing that colour changes
 * both.
 */
#include "app/views/ProductAppearance.h"

#include "app/views/DarkAppearanceColours.h"

#include <QWidget>

namespace quorvel::ProductAppearance {

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, DarkAppearanceColours::windowBackground());
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::AlternateBase, QColor(38, 38, 38));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::ToolTipBase, QColor(45, 45, 45));
    dark.setColor(QPalette::ToolTipText, QColor(235, 235, 235));
    dark.setColor(QPalette::PlaceholderText, secondaryLabelColour());
    dark.setColor(QPalette::Highlight, DarkAppearanceColours::brandAccent());
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // These must come after the general colours: setColor() without a group writes the disabled
    // group too and would overwrite them.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return dark;
}

void applyDark(QWidget* window)
{
    window->setPalette(darkPalette());
}

QColor secondaryLabelColour()
{
    // The last number is alpha: 153 of 255 is 60 percent, so the result depends on the background.
    return QColor(235, 235, 245, 153);
}

QColor tertiaryLabelColour()
{
    // The same colour at about 30 percent.
    return QColor(235, 235, 245, 76);
}

} // namespace quorvel::ProductAppearance

namespace quorvel::ProductAppearance {

QFont scaledFont(QFont base, qreal size)
{
    constexpr qreal bodySize = 13;
    // A font set in pixels reports a point size of -1 and is scaled in whole pixels instead, never
    // below 1: 15 pixels at size 11 gives 12.7, rounded to 13.
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * size / bodySize);
    else
        base.setPixelSize(std::max(1, qRound(base.pixelSize() * size / bodySize)));
    return base;
}

} // namespace quorvel::ProductAppearance

#include "views/ProductAppearance.h"

#include <QWidget>

namespace quorvel::ProductAppearance {

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(31, 31, 31));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::AlternateBase, QColor(38, 38, 38));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::ToolTipBase, QColor(45, 45, 45));
    dark.setColor(QPalette::ToolTipText, QColor(235, 235, 235));
    dark.setColor(QPalette::PlaceholderText, secondaryLabelColour());
    dark.setColor(QPalette::Highlight, QColor::fromRgbF(0.52f, 0.51f, 0.91f));
    dark.setColor(QPalette::HighlightedText, Qt::white);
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
    return QColor(235, 235, 245, 153);
}

QColor tertiaryLabelColour()
{
    return QColor(235, 235, 245, 76);
}

} // namespace quorvel::ProductAppearance

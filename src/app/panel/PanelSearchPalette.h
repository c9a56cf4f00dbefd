#pragma once

#include <QColor>
#include <QPalette>

namespace quorvel::PanelSearchPalette {

// The text levels of the dark panel, taken from the widget's own text colour so they follow the
// palette the panel is given: primary, secondary (captions, key caps) and tertiary (hints).
inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

inline QColor secondaryText(const QPalette& palette)
{
    return withAlpha(palette.color(QPalette::WindowText), 0.55);
}

inline QColor tertiaryText(const QPalette& palette)
{
    return withAlpha(palette.color(QPalette::WindowText), 0.35);
}

} // namespace quorvel::PanelSearchPalette

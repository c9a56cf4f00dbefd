#pragma once

#include "app/views/DarkAppearanceColours.h"

#include <QColor>
#include <QPalette>

namespace quorvel::PanelSearchPalette {

// The text levels of the dark panel, taken from the widget's own text colour so they follow the
// palette the panel is given: primary, secondary (captions, key caps) and tertiary (hints).
inline QColor secondaryText(const QPalette& palette)
{
    return DarkAppearanceColours::withAlpha(palette.color(QPalette::WindowText), 0.55);
}

inline QColor tertiaryText(const QPalette& palette)
{
    return DarkAppearanceColours::withAlpha(palette.color(QPalette::WindowText), 0.35);
}

} // namespace quorvel::PanelSearchPalette

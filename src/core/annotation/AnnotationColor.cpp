/*
 * Gives each palette entry its fixed colour.
 */
#include "core/annotation/AnnotationColor.h"

namespace quorvel {

QColor AnnotationColors::color(AnnotationColor color)
{
    switch (color) {
    case AnnotationColor::theme:
        return QColor::fromRgbF(0.52f, 0.51f, 0.91f);
    case AnnotationColor::red:
        return QColor::fromRgbF(1.0f, 0.0f, 0.0f);
    case AnnotationColor::amber:
        return QColor::fromRgbF(0.96f, 0.57f, 0.12f);
    case AnnotationColor::green:
        return QColor::fromRgbF(0.22f, 0.66f, 0.32f);
    case AnnotationColor::blue:
        return QColor::fromRgbF(0.0f, 0.48f, 1.0f);
    }
    // Reached only by a value that is none of the enumerators. It repeats the numbers of theme, so
    // a change to theme belongs in both places.
    return QColor::fromRgbF(0.52f, 0.51f, 0.91f);
}

} // namespace quorvel

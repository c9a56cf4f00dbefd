#pragma once

#include "core/actions/EnumCases.h"

#include <QColor>

namespace quorvel {

// The annotation palette, in the editors' order; stored by case name.
enum class AnnotationColor { theme, red, amber, green, blue };

template <> struct EnumCases<AnnotationColor> {
    static constexpr std::array<EnumCase<AnnotationColor>, 5> cases { {
        { AnnotationColor::theme, "theme" },
        { AnnotationColor::red, "red" },
        { AnnotationColor::amber, "amber" },
        { AnnotationColor::green, "green" },
        { AnnotationColor::blue, "blue" },
    } };
};

namespace AnnotationColors {
constexpr AnnotationColor defaultColor = AnnotationColor::theme;
// The sRGB colour, alpha 1.
QColor color(AnnotationColor color);
} // namespace AnnotationColors

} // namespace quorvel

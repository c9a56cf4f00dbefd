#pragma once

#include "core/annotation/AnnotationPoint.h"

#include <cmath>

namespace quorvel {

// A rectangle in canvas units; width and height stay signed while a shape is being dragged.
struct AnnotationRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static AnnotationRect fromCorners(AnnotationPoint start, AnnotationPoint end)
    {
        return { start.x, start.y, end.x - start.x, end.y - start.y };
    }

    AnnotationRect normalized() const
    {
        return { x + width < x ? x + width : x, y + height < y ? y + height : y, std::abs(width),
            std::abs(height) };
    }

    // Both extents non-zero; a NaN counts as zero.
    bool hasArea() const { return width != 0 && height != 0 && !std::isnan(width) && !std::isnan(height); }

    friend bool operator==(const AnnotationRect&, const AnnotationRect&) = default;
};

} // namespace quorvel

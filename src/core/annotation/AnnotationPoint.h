#pragma once

namespace quorvel {

// A position in canvas units: one unit per pixel of the rendered picture, origin at the
// lower-left corner, y growing upward.
struct AnnotationPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const AnnotationPoint&, const AnnotationPoint&) = default;
};

} // namespace quorvel

#pragma once

#include <cmath>

namespace quorvel {

// The canvas size of a document. `make` floors each side at 1 (NaN included); assigning the
// fields or decoding stores values unchanged.
struct AnnotationSize {
    double width = 1;
    double height = 1;

    static AnnotationSize make(double width, double height)
    {
        return { floorAtOne(width), floorAtOne(height) };
    }

    friend bool operator==(const AnnotationSize&, const AnnotationSize&) = default;

private:
    static double floorAtOne(double value) { return std::isnan(value) || value < 1 ? 1 : value; }
};

} // namespace quorvel

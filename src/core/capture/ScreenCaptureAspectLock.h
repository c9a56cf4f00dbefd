#pragma once

#include <algorithm>

namespace quorvel {

// A constraint on a dragged selection: a width-to-height ratio, or a square.
struct ScreenCaptureAspectLock {
    enum class Kind { ratio, square };

    Kind kind = Kind::square;
    int width = 1; // ratio only
    int height = 1; // ratio only

    static ScreenCaptureAspectLock square() { return { Kind::square, 1, 1 }; }
    static ScreenCaptureAspectLock ratio(int width, int height) { return { Kind::ratio, width, height }; }

    // Width over height; integers below 1 count as 1.
    double value() const
    {
        return kind == Kind::square ? 1.0 : double(std::max(width, 1)) / double(std::max(height, 1));
    }

    friend bool operator==(const ScreenCaptureAspectLock&, const ScreenCaptureAspectLock&) = default;
};

} // namespace quorvel

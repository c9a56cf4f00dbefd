#pragma once

#include <optional>

namespace quorvel {

enum class ScreenCaptureShape { rectangle, ellipse };

// A fixed proportion for an interactive selection: a ratio such as 16:9, or a square.
struct ScreenCaptureAspectLock {
    enum class Kind { ratio, square };
    Kind kind = Kind::square;
    int width = 1;
    int height = 1;

    static ScreenCaptureAspectLock ratio(int width, int height) { return {Kind::ratio, width, height}; }
    static ScreenCaptureAspectLock square() { return {Kind::square, 1, 1}; }

    friend bool operator==(const ScreenCaptureAspectLock&, const ScreenCaptureAspectLock&) = default;
};

// The shape and proportion of an interactive region selection.
struct ScreenCaptureSelectionOptions {
    ScreenCaptureShape shape = ScreenCaptureShape::rectangle;
    std::optional<ScreenCaptureAspectLock> aspectLock;

    bool isPlainRectangle() const { return shape == ScreenCaptureShape::rectangle && !aspectLock; }

    friend bool operator==(const ScreenCaptureSelectionOptions&, const ScreenCaptureSelectionOptions&) = default;
};

} // namespace quorvel

#pragma once

#include "core/capture/ScreenCaptureAspectLock.h"
#include "core/capture/ScreenCaptureShape.h"

#include <optional>

namespace quorvel {

// What an interactive capture asks of the overlay.
struct ScreenCaptureSelectionOptions {
    ScreenCaptureShape shape = ScreenCaptureShape::rectangle;
    std::optional<ScreenCaptureAspectLock> aspectLock;

    // An ordinary region capture.
    static ScreenCaptureSelectionOptions rectangle() { return {}; }

    bool isPlainRectangle() const { return shape == ScreenCaptureShape::rectangle && !aspectLock; }

    friend bool operator==(const ScreenCaptureSelectionOptions&, const ScreenCaptureSelectionOptions&)
        = default;
};

} // namespace quorvel

#pragma once

#include "core/capture/ScreenCaptureRegion.h"

#include <optional>

namespace quorvel {

// What a recording captures: one region of a display, or the whole display.
struct RecordingTarget {
    // Absent for the whole display.
    std::optional<ScreenCaptureRegion> region;

    static RecordingTarget fullDisplay() { return {}; }
    static RecordingTarget forRegion(const ScreenCaptureRegion& region) { return { region }; }
    bool isFullDisplay() const { return !region.has_value(); }

    friend bool operator==(const RecordingTarget&, const RecordingTarget&) = default;
};

} // namespace quorvel

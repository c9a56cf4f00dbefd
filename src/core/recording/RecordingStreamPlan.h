#pragma once

#include "core/capture/ScreenSelectionRect.h"

#include <optional>

namespace quorvel {

// The capture stream's source and frame size. The source is in points from the display's
// top-left corner, y down, absent for the whole display; both pixel sizes are even and at least
// 2, as H.264 with 4:2:0 chroma needs.
struct RecordingStreamPlan {
    std::optional<ScreenSelectionRect> sourceRect;
    int outputWidth = 2;
    int outputHeight = 2;

    friend bool operator==(const RecordingStreamPlan&, const RecordingStreamPlan&) = default;
};

} // namespace quorvel

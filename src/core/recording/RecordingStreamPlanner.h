#pragma once

#include "core/capture/ScreenCaptureDisplay.h"
#include "core/recording/RecordingStreamPlan.h"
#include "core/recording/RecordingTarget.h"

namespace quorvel {

// Turns a target on a display into the stream plan. A region past the display's edge keeps its
// full size: the grabber clips and pads it.
class RecordingStreamPlanner {
public:
    static RecordingStreamPlan plan(const RecordingTarget& target, const ScreenCaptureDisplay& display);
    // |points| × scale rounded half away from zero, then down to even, at least 2.
    static int pixelLength(double points, double scale);
};

} // namespace quorvel

#pragma once

#include "core/recording/RecordingStreamPlan.h"
#include "core/recording/ScreenRecorder.h"
#include "core/settings/RecordingQualityTier.h"

namespace quorvel {

// The grabber's request for a plan on a screen whose top-left corner lies at `screenX`,
// `screenY` device pixels: the source in pixels, the frame rate and the rate control of the
// tier. A smaller file is 30 fps at 5 Mbit/s; high quality is 60 fps at constant quality.
class RecordingCaptureRequest {
public:
    static constexpr int smallerFileFramesPerSecond = 30;
    static constexpr int smallerFileBitRate = 5'000'000;
    static constexpr int highQualityFramesPerSecond = 60;

    static ScreenRecorderRequest make(
        const RecordingStreamPlan& plan, int screenX, int screenY, double scale, RecordingQualityTier tier);
};

} // namespace quorvel

/*
 * Translates a stream plan and a quality tier into the recorder's request. Without a source
 * rectangle, the source starts at the screen's corner and has the output's size.
 */
#include "core/recording/RecordingCaptureRequest.h"

#include <cmath>

namespace quorvel {

ScreenRecorderRequest RecordingCaptureRequest::make(
    const RecordingStreamPlan& plan, int screenX, int screenY, double scale, RecordingQualityTier tier)
{
    ScreenRecorderRequest request;
    request.outputWidth = plan.outputWidth;
    request.outputHeight = plan.outputHeight;
    request.sourceX = screenX;
    request.sourceY = screenY;
    request.sourceWidth = plan.outputWidth;
    request.sourceHeight = plan.outputHeight;
    if (plan.sourceRect) {
        const auto pixels = [scale](double points) { return static_cast<int>(std::lround(points * scale)); };
        // The screen's corner is already in pixels, so only the rectangle's points are scaled:
        // corner 1920, x 100 and scale 1.5 give 2070.
        request.sourceX += pixels(plan.sourceRect->x);
        request.sourceY += pixels(plan.sourceRect->y);
        // Rounding a tiny rectangle could give 0 or 1; the source is kept at least 2 pixels each
        // way.
        request.sourceWidth = std::max(2, pixels(plan.sourceRect->width));
        request.sourceHeight = std::max(2, pixels(plan.sourceRect->height));
    }
    const bool smaller = tier == RecordingQualityTier::smallerFile;
    request.framesPerSecond = smaller ? smallerFileFramesPerSecond : highQualityFramesPerSecond;
    request.bitRate = smaller ? smallerFileBitRate : 0;
    return request;
}

} // namespace quorvel

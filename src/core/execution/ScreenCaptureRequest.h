#pragma once

#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"
#include "core/capture/ScreenCaptureTarget.h"

#include <optional>

namespace quorvel {

// What a capture action asks the capture service for: the overlay over frozen displays (after a
// countdown for a delayed target), the whole main display, or a remembered region at once.
struct ScreenCaptureRequest {
    ScreenCaptureTarget target = ScreenCaptureTarget::region;
    ScreenCaptureSelectionOptions options; // the overlay's shape and aspect lock
    CaptureOverlayAction defaultAction = CaptureOverlayAction::copy; // offered first
    std::optional<ScreenCaptureRegion> region; // set: this region, without the overlay
};

} // namespace quorvel

#pragma once

#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/CapturedScreenshot.h"
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"
#include "core/capture/ScreenCaptureTarget.h"

#include <optional>

namespace quorvel {

// Screenshots. Called on the action queue: the interactive operations block it until the user
// has confirmed or cancelled the overlay on the main thread. Nothing back means cancelled; every
// operation may throw.
class ScreenCapturing {
public:
    virtual ~ScreenCapturing() = default;

    virtual std::optional<CapturedScreenshot> capture(ScreenCaptureTarget target) = 0;
    // The overlay offers `defaultAction` first. Without an implementation: a plain capture whose
    // action is then replaced by the default.
    virtual std::optional<CapturedScreenshot> capture(
        ScreenCaptureTarget target, CaptureOverlayAction defaultAction);
    // A plain rectangle: no shape, no aspect lock.
    virtual std::optional<CapturedScreenshot> captureRegionSelection() = 0;
    // Without an implementation only the plain rectangle is possible; anything else is
    // screenCaptureUnavailable.
    virtual std::optional<CapturedScreenshot> captureShapedRegionSelection(
        const ScreenCaptureSelectionOptions& options);
    // The given region, without any interaction.
    virtual CapturedScreenshot captureRegion(const ScreenCaptureRegion& region) = 0;

    std::optional<CapturedScreenshot> captureInteractiveRegion()
    {
        return capture(ScreenCaptureTarget::region);
    }
    std::optional<CapturedScreenshot> captureInteractiveWindow()
    {
        return capture(ScreenCaptureTarget::window);
    }
    std::optional<CapturedScreenshot> captureFullScreen() { return capture(ScreenCaptureTarget::fullScreen); }
    std::optional<CapturedScreenshot> captureDelayedScreen() { return capture(ScreenCaptureTarget::delayed); }

protected:
    ScreenCapturing() = default;
    ScreenCapturing(const ScreenCapturing&) = default;
    ScreenCapturing& operator=(const ScreenCapturing&) = default;
};

} // namespace quorvel

#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/ScreenCapturing.h"

namespace quorvel {

// Captures nothing: every operation reports screen capture as unavailable.
class UnavailableScreenCapturer final : public ScreenCapturing {
public:
    std::optional<CapturedScreenshot> capture(ScreenCaptureTarget) override { throw unavailable(); }
    std::optional<CapturedScreenshot> capture(ScreenCaptureTarget, CaptureOverlayAction) override
    {
        throw unavailable();
    }
    std::optional<CapturedScreenshot> captureRegionSelection() override { throw unavailable(); }
    std::optional<CapturedScreenshot> captureShapedRegionSelection(
        const ScreenCaptureSelectionOptions&) override
    {
        throw unavailable();
    }
    CapturedScreenshot captureRegion(const ScreenCaptureRegion&) override { throw unavailable(); }

private:
    static ActionRegistryError unavailable()
    {
        return ActionRegistryError(ActionRegistryError::Case::screenCaptureUnavailable);
    }
};

} // namespace quorvel

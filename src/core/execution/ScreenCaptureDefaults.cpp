// The behaviour capture services get for the operations they do not provide themselves.
#include "core/execution/ActionRegistryError.h"
#include "core/execution/ScreenCapturePostProcessing.h"
#include "core/execution/ScreenCapturing.h"

namespace quorvel {

// The one-argument capture does the work and never learns of `defaultAction`, which is only
// stamped on a result that exists. An empty result stays empty and an exception passes through.
std::optional<CapturedScreenshot> ScreenCapturing::capture(
    ScreenCaptureTarget target, CaptureOverlayAction defaultAction)
{
    std::optional<CapturedScreenshot> captured = capture(target);
    if (captured)
        captured->result.action = defaultAction;
    return captured;
}

std::optional<CapturedScreenshot> ScreenCapturing::captureShapedRegionSelection(
    const ScreenCaptureSelectionOptions& options)
{
    // captureRegionSelection() takes no options, so anything but a plain rectangle would lose its
    // shape or aspect lock without notice. It is refused by an exception instead.
    if (options.isPlainRectangle())
        return captureRegionSelection();
    throw ActionRegistryError(ActionRegistryError::Case::screenCaptureUnavailable);
}

void ScreenCapturePostProcessing::translateScreenshot(
    const QByteArray&, const std::optional<ScreenCaptureRegion>&)
{
    throw ActionRegistryError(ActionRegistryError::Case::textTranslationUnavailable);
}

} // namespace quorvel

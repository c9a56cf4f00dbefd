// The behaviour capture post-processors get for the operations they do not provide themselves.
#include "core/execution/ScreenCapturePostProcessing.h"
#include "core/execution/ActionRegistryError.h"

namespace quorvel {

void ScreenCapturePostProcessing::translateScreenshot(
    const QByteArray&, const std::optional<ScreenCaptureRegion>&)
{
    throw ActionRegistryError(ActionRegistryError::Case::textTranslationUnavailable);
}

} // namespace quorvel

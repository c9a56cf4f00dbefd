/*
 * Refuses each step after a capture by throwing at once, without looking at the image. Annotating,
 * pinning and saving share one error case and differ in their reason; translating has its own
 * case, the one UnavailableTextTranslator throws too.
 */
#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/ScreenCapturePostProcessing.h"

namespace quorvel {

// Opens no window after a capture: each step names what is unavailable.
class UnavailableScreenCapturePostProcessor final : public ScreenCapturePostProcessing {
public:
    void annotateScreenshot(const QByteArray&) override
    {
        throw failed(L10nKey::actionErrorScreenshotAnnotationUnavailable);
    }
    void pinScreenshot(const QByteArray&) override
    {
        throw failed(L10nKey::actionErrorScreenshotPinningUnavailable);
    }
    void saveScreenshotPNG(const QByteArray&) override
    {
        throw failed(L10nKey::actionErrorScreenshotSavingUnavailable);
    }
    void translateScreenshot(const QByteArray&, const std::optional<ScreenCaptureRegion>&) override
    {
        throw ActionRegistryError(ActionRegistryError::Case::textTranslationUnavailable);
    }

private:
    // Only builds the error; the caller must throw it, or the step would seem to succeed.
    static ActionRegistryError failed(L10nKey reason)
    {
        return ActionRegistryError::withReason(ActionRegistryError::Case::screenCaptureFailed, reason);
    }
};

} // namespace quorvel

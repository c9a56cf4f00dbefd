#pragma once

#include "core/capture/ScreenCaptureRegion.h"

#include <QByteArray>

#include <optional>

namespace quorvel {

// The windows that follow a capture: annotation, pin, save, translation overlay. Called on the
// worker of a capture; every operation takes the capture's PNG bytes and may throw.
class ScreenCapturePostProcessing {
public:
    virtual ~ScreenCapturePostProcessing() = default;

    virtual void annotateScreenshot(const QByteArray& imageData) = 0;
    virtual void pinScreenshot(const QByteArray& imageData) = 0;
    virtual void saveScreenshotPNG(const QByteArray& imageData) = 0;
    // Recognizes and translates the image's text and shows it, over the region when given.
    // Without an implementation translation is unavailable.
    virtual void translateScreenshot(
        const QByteArray& imageData, const std::optional<ScreenCaptureRegion>& region);

protected:
    ScreenCapturePostProcessing() = default;
    ScreenCapturePostProcessing(const ScreenCapturePostProcessing&) = default;
    ScreenCapturePostProcessing& operator=(const ScreenCapturePostProcessing&) = default;
};

} // namespace quorvel

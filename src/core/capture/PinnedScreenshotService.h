#pragma once

#include "core/capture/PinnedScreenshotServiceError.h"
#include "core/capture/RecentScreenCaptureStore.h"

#include <QByteArray>

namespace quorvel {

// Hands the latest capture's PNG to the pin and annotate commands.
class PinnedScreenshotService {
public:
    explicit PinnedScreenshotService(const RecentScreenCaptureStore& store)
        : m_store(store)
    {
    }

    // Throws PinnedScreenshotServiceError.
    QByteArray imageDataForPinning() const
    {
        const std::optional<RecentScreenCapture> latest = m_store.snapshot();
        if (!latest)
            throw PinnedScreenshotServiceError(PinnedScreenshotServiceError::Case::noRecentScreenshot);
        if (!latest->imageData)
            throw PinnedScreenshotServiceError(PinnedScreenshotServiceError::Case::noScreenshotImageData);
        return *latest->imageData;
    }

private:
    const RecentScreenCaptureStore& m_store;
};

} // namespace quorvel

#pragma once

#include "core/capture/PinnedScreenshotServiceError.h"
#include "core/capture/RecentScreenCaptureStore.h"

#include <QByteArray>

namespace quorvel {

// Hands the latest capture's PNG to the pin and annotate commands: the picture before any export
// effects, since the editor applies them once on its own output.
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
        return *latest->imageDataForEditing();
    }

private:
    const RecentScreenCaptureStore& m_store;
};

} // namespace quorvel

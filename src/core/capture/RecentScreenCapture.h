#pragma once

#include "core/capture/ScreenCaptureRegion.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace quorvel {

// The latest capture as the recent-capture store keeps it.
struct RecentScreenCapture {
    std::optional<ScreenCaptureRegion> region;
    std::optional<QByteArray> imageData;
    QDateTime capturedAt;
    std::optional<QByteArray> plainImageData; // before the export effects; absent when none

    // What an editor or a pin starts from: the capture without its export effects.
    const std::optional<QByteArray>& imageDataForEditing() const
    {
        return plainImageData ? plainImageData : imageData;
    }

    friend bool operator==(const RecentScreenCapture&, const RecentScreenCapture&) = default;
};

} // namespace quorvel

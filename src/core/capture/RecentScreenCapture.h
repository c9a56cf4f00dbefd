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

    friend bool operator==(const RecentScreenCapture&, const RecentScreenCapture&) = default;
};

} // namespace quorvel

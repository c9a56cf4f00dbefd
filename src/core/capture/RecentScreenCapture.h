#pragma once

#include "core/capture/ScreenCaptureRegion.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <utility>

namespace quorvel {

// The latest capture as the recent-capture store keeps it.
struct RecentScreenCapture {
    std::optional<ScreenCaptureRegion> region;
    std::optional<QByteArray> imageData;
    QDateTime capturedAt;
    std::optional<QByteArray> plainImageData; // before the export effects; absent when none

    RecentScreenCapture() = default;
    RecentScreenCapture(std::optional<ScreenCaptureRegion> where, std::optional<QByteArray> image,
        QDateTime at, std::optional<QByteArray> plainImage = std::nullopt)
        : region(std::move(where))
        , imageData(std::move(image))
        , capturedAt(std::move(at))
        , plainImageData(std::move(plainImage))
    {
    }

    // What an editor or a pin starts from: the capture without its export effects.
    const std::optional<QByteArray>& imageDataForEditing() const
    {
        return plainImageData ? plainImageData : imageData;
    }

    friend bool operator==(const RecentScreenCapture&, const RecentScreenCapture&) = default;
};

} // namespace quorvel

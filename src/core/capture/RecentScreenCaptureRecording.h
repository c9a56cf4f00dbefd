#pragma once

#include "core/capture/RecentScreenCapture.h"
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenCaptureResult.h"

#include <QByteArray>

#include <optional>

namespace quorvel {

// What runs need of the recent-capture store: record every capture, read the last remembered
// region and the latest capture. Thread-safe: a capture's worker calls it.
class RecentScreenCaptureRecording {
public:
    virtual ~RecentScreenCaptureRecording() = default;

    // Makes this the latest capture and, when it has a region, the most recent remembered region.
    // `plainImageData` is the picture before export effects framed `imageData`, when they did.
    virtual void record(const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData,
        const std::optional<QByteArray>& plainImageData)
        = 0;
    void record(const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData)
    {
        record(result, imageData, std::nullopt);
    }
    virtual std::optional<ScreenCaptureRegion> lastRegion() const = 0;
    virtual std::optional<RecentScreenCapture> snapshot() const = 0;

protected:
    RecentScreenCaptureRecording() = default;
    RecentScreenCaptureRecording(const RecentScreenCaptureRecording&) = default;
    RecentScreenCaptureRecording& operator=(const RecentScreenCaptureRecording&) = default;
};

} // namespace quorvel

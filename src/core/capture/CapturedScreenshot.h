#pragma once

#include "core/capture/ScreenCaptureResult.h"

#include <QByteArray>

#include <optional>
#include <utility>

namespace quorvel {

// What a capture returns to the action registry.
struct CapturedScreenshot {
    ScreenCaptureResult result;
    std::optional<QByteArray> imageData; // PNG; absent for a picked colour
    // The PNG before the export effects framed it; absent when none were applied. An editor or a
    // pin starts from it, so a second output does not frame the frame again.
    std::optional<QByteArray> plainImageData;

    CapturedScreenshot() = default;
    CapturedScreenshot(ScreenCaptureResult what, std::optional<QByteArray> image,
        std::optional<QByteArray> plainImage = std::nullopt)
        : result(std::move(what))
        , imageData(std::move(image))
        , plainImageData(std::move(plainImage))
    {
    }

    friend bool operator==(const CapturedScreenshot&, const CapturedScreenshot&) = default;
};

} // namespace quorvel

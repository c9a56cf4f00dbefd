#pragma once

#include "core/capture/ScreenCaptureResult.h"

#include <QByteArray>

#include <optional>

namespace quorvel {

// What a capture returns to the action registry.
struct CapturedScreenshot {
    ScreenCaptureResult result;
    std::optional<QByteArray> imageData; // PNG; absent for a picked colour

    friend bool operator==(const CapturedScreenshot&, const CapturedScreenshot&) = default;
};

} // namespace quorvel

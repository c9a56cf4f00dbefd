#pragma once

#include "capture/ScreenCaptureResult.h"

#include <QByteArray>

#include <optional>

namespace quorvel {

// What a capture hands back: the choice and, for an image capture, its PNG bytes.
struct CapturedScreenshot {
    ScreenCaptureResult result;
    std::optional<QByteArray> imageData;

    friend bool operator==(const CapturedScreenshot&, const CapturedScreenshot&) = default;
};

} // namespace quorvel

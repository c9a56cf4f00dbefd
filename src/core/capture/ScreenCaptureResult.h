#pragma once

#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/ScreenCaptureRegion.h"

#include <QString>

#include <optional>

namespace quorvel {

// What the user chose in a capture, without the image.
struct ScreenCaptureResult {
    std::optional<ScreenCaptureRegion> region; // absent for a picked colour
    CaptureOverlayAction action = CaptureOverlayAction::copy;
    std::optional<QString> pickedColorHex; // "#RRGGBB"; absent for an image capture

    friend bool operator==(const ScreenCaptureResult&, const ScreenCaptureResult&) = default;
};

} // namespace quorvel

#pragma once

#include "capture/CaptureOverlayAction.h"
#include "capture/ScreenCaptureRegion.h"

#include <QString>

#include <optional>

namespace quorvel {

// What the user chose in a capture, without the image.
struct ScreenCaptureResult {
    std::optional<ScreenCaptureRegion> region; // absent for a picked colour
    CaptureOverlayAction action = CaptureOverlayAction::copy;
    std::optional<QString> pickedColorHex; // "#RRGGBB"; wins over the action

    friend bool operator==(const ScreenCaptureResult&, const ScreenCaptureResult&) = default;
};

} // namespace quorvel

#pragma once

#include "core/capture/CaptureOverlayWindowCandidate.h"

#include <optional>

namespace quorvel {

// What a view's reviewed selection stands for.
struct CaptureReviewTarget {
    enum class Kind { window, region, fullScreen };

    Kind kind = Kind::region;
    std::optional<CaptureOverlayWindowCandidate> window; // window only

    friend bool operator==(const CaptureReviewTarget&, const CaptureReviewTarget&) = default;
};

// Every overlay the system opens is the full capture overlay: window candidates, toolbar, hint
// bar, dimension editor and hover colour badge.
enum class ScreenRegionSelectionMode { captureOverlay };

} // namespace quorvel

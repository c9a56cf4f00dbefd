#pragma once

#include "core/capture/CaptureOverlayPhase.h"
#include "core/capture/CaptureReviewTarget.h"

#include <optional>

namespace quorvel {

// What a key's meaning depends on in one overlay view.
struct CaptureOverlayKeyContext {
    CaptureOverlayPhase phase = CaptureOverlayPhase::targeting;
    bool annotationTakesInput = false;
    bool peerReviewActive = false;
    bool hasAdjustment = false; // a selection placed by drag, move, resize, key or editor
    bool hasDraft = false; // the state machine's draft selection
    std::optional<CaptureReviewTarget::Kind> reviewTarget;
    bool hasReviewRect = false;
};

} // namespace quorvel

/*
 * Describes a review drag as a kind plus, for a resize, the handle being pulled; equality compares
 * both.
 */
#pragma once

#include "core/capture/CaptureOverlayResizeHandle.h"

namespace quorvel {

// What a drag that started in review does.
struct CaptureOverlayReviewDragIntent {
    enum class Kind { resizeSelection, preserveReview, beginNewSelection, moveSelection };

    Kind kind = Kind::preserveReview;
    CaptureOverlayResizeHandle handle = CaptureOverlayResizeHandle::topLeft; // resizeSelection only

    // The handle keeps its topLeft default, so two intents of the same kind built here compare
    // equal.
    static CaptureOverlayReviewDragIntent of(Kind kind) { return { kind }; }
    static CaptureOverlayReviewDragIntent resizeSelection(CaptureOverlayResizeHandle handle)
    {
        return { Kind::resizeSelection, handle };
    }

    friend bool operator==(const CaptureOverlayReviewDragIntent&, const CaptureOverlayReviewDragIntent&)
        = default;
};

} // namespace quorvel

#pragma once

#include "core/capture/CaptureOverlayAction.h"

namespace quorvel {

// The outcome of completing a selection.
struct CaptureOverlayTransition {
    enum class Kind {
        perform, // finish now with `action`
        stay, // refused; the view beeps
        enterReview,
        cancel,
    };

    Kind kind = Kind::stay;
    CaptureOverlayAction action = CaptureOverlayAction::copy; // perform only

    static CaptureOverlayTransition perform(CaptureOverlayAction action) { return { Kind::perform, action }; }
    static CaptureOverlayTransition stay() { return { Kind::stay }; }
    static CaptureOverlayTransition enterReview() { return { Kind::enterReview }; }
    static CaptureOverlayTransition cancel() { return { Kind::cancel }; }

    friend bool operator==(const CaptureOverlayTransition&, const CaptureOverlayTransition&) = default;
};

} // namespace quorvel

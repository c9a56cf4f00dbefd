#pragma once

#include "core/capture/CaptureOverlayTransition.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenSelectionRect.h"

#include <optional>

namespace quorvel {

// The state machine's answer to a pointer event, for the view to apply.
struct CaptureOverlayPointerIntent {
    enum class Kind {
        updateWindowHighlight, // `window`, absent for none
        updateRegionDraft, // `rect`, absent while not usable yet
        beginReplacementSelection, // drop the reviewed selection, show `rect` being dragged
        completeRegionSelection, // `rect` chosen; act on `transition`
        completeWindowSelection, // `window` chosen; act on `transition`
        updateMovedSelection, // `rect`
        updateResizedSelection, // `rect`
        confirmReview, // double click inside the review; act on `transition`
        none,
        keepReview,
    };

    Kind kind = Kind::none;
    std::optional<ScreenSelectionRect> rect;
    std::optional<CaptureOverlayWindowCandidate> window;
    CaptureOverlayTransition transition;

    static CaptureOverlayPointerIntent of(Kind kind)
    {
        CaptureOverlayPointerIntent made;
        made.kind = kind;
        return made;
    }
    static CaptureOverlayPointerIntent withRect(Kind kind, std::optional<ScreenSelectionRect> rect)
    {
        CaptureOverlayPointerIntent made = of(kind);
        made.rect = rect;
        return made;
    }
    static CaptureOverlayPointerIntent updateWindowHighlight(
        std::optional<CaptureOverlayWindowCandidate> window)
    {
        CaptureOverlayPointerIntent made = of(Kind::updateWindowHighlight);
        made.window = std::move(window);
        return made;
    }
    static CaptureOverlayPointerIntent completeRegionSelection(
        ScreenSelectionRect rect, CaptureOverlayTransition transition)
    {
        CaptureOverlayPointerIntent made = withRect(Kind::completeRegionSelection, rect);
        made.transition = transition;
        return made;
    }
    static CaptureOverlayPointerIntent completeWindowSelection(
        CaptureOverlayWindowCandidate window, CaptureOverlayTransition transition)
    {
        CaptureOverlayPointerIntent made = updateWindowHighlight(std::move(window));
        made.kind = Kind::completeWindowSelection;
        made.transition = transition;
        return made;
    }
    static CaptureOverlayPointerIntent confirmReview(CaptureOverlayTransition transition)
    {
        CaptureOverlayPointerIntent made = of(Kind::confirmReview);
        made.transition = transition;
        return made;
    }

    friend bool operator==(const CaptureOverlayPointerIntent&, const CaptureOverlayPointerIntent&) = default;
};

} // namespace quorvel

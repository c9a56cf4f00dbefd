#pragma once

#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/CaptureOverlayTransition.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenCaptureShape.h"

#include <optional>

namespace quorvel {

// What the view must do after a key.
struct CaptureOverlayKeyAction {
    enum class Kind {
        updateWindowHighlight, // `window`, absent for no highlight
        confirmWindow, // `window` is the target; act on `transition`
        delayThenReopen, // close, count `seconds` down and open a fresh overlay
        updateShape, // `shape`
        perform, // finish the reviewed selection with `action`
        none,
        cancel,
        confirmRegion, // confirm the view's current region through completeSelection
        selectFullScreen,
        selectLastRegion,
    };

    Kind kind = Kind::none;
    std::optional<CaptureOverlayWindowCandidate> window;
    CaptureOverlayTransition transition;
    int seconds = 0;
    ScreenCaptureShape shape = ScreenCaptureShape::rectangle;
    CaptureOverlayAction action = CaptureOverlayAction::copy;

    static CaptureOverlayKeyAction of(Kind kind)
    {
        CaptureOverlayKeyAction made;
        made.kind = kind;
        return made;
    }
    static CaptureOverlayKeyAction updateWindowHighlight(std::optional<CaptureOverlayWindowCandidate> window)
    {
        CaptureOverlayKeyAction made = of(Kind::updateWindowHighlight);
        made.window = std::move(window);
        return made;
    }
    static CaptureOverlayKeyAction confirmWindow(
        CaptureOverlayWindowCandidate window, CaptureOverlayTransition transition)
    {
        CaptureOverlayKeyAction made = of(Kind::confirmWindow);
        made.window = std::move(window);
        made.transition = transition;
        return made;
    }
    static CaptureOverlayKeyAction delayThenReopen(int seconds)
    {
        CaptureOverlayKeyAction made = of(Kind::delayThenReopen);
        made.seconds = seconds;
        return made;
    }
    static CaptureOverlayKeyAction updateShape(ScreenCaptureShape shape)
    {
        CaptureOverlayKeyAction made = of(Kind::updateShape);
        made.shape = shape;
        return made;
    }
    static CaptureOverlayKeyAction perform(CaptureOverlayAction action)
    {
        CaptureOverlayKeyAction made = of(Kind::perform);
        made.action = action;
        return made;
    }

    friend bool operator==(const CaptureOverlayKeyAction&, const CaptureOverlayKeyAction&) = default;
};

} // namespace quorvel

#pragma once

#include "core/capture/CaptureOverlayPointerInteraction.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenCaptureAspectLock.h"
#include "core/capture/ScreenSelectionPoint.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QList>

#include <optional>

namespace quorvel {

// One mouse event as the overlay view hands it to the state machine. Local points are in the
// view (y up), global points in the space of the window candidates' frames.
struct CaptureOverlayPointerEvent {
    enum class Kind { hover, press, drag, release };

    Kind kind = Kind::hover;
    ScreenSelectionPoint localPoint;
    ScreenSelectionPoint globalPoint;
    int clickCount = 1;
    QList<CaptureOverlayWindowCandidate> windowCandidates;
    std::optional<ScreenSelectionRect> currentReviewSelection;
    ScreenSelectionRect bounds;
    std::optional<ScreenCaptureAspectLock> aspectLock;
    double dragThreshold = CaptureOverlayPointerInteraction::defaultDragThreshold;
    double handleSize = CaptureOverlayPointerInteraction::defaultHandleSize;
    double minimumPointSize = CaptureOverlayPointerInteraction::defaultMinimumPointSize;

    // An absent global point is the local point.
    static CaptureOverlayPointerEvent make(Kind kind, ScreenSelectionPoint localPoint,
        std::optional<ScreenSelectionPoint> globalPoint, ScreenSelectionRect bounds, int clickCount = 1)
    {
        CaptureOverlayPointerEvent event;
        event.kind = kind;
        event.localPoint = localPoint;
        event.globalPoint = globalPoint.value_or(localPoint);
        event.bounds = bounds;
        event.clickCount = clickCount;
        return event;
    }

    friend bool operator==(const CaptureOverlayPointerEvent&, const CaptureOverlayPointerEvent&) = default;
};

} // namespace quorvel

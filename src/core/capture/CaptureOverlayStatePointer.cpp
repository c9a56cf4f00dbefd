// The pointer transitions of CaptureOverlayState: press, hover, drag and release.
#include "core/capture/CaptureOverlayState.h"

#include "core/capture/CaptureOverlayPointerInteraction.h"
#include "core/capture/CaptureOverlayWindowHitTester.h"
#include "core/capture/ScreenCaptureSelectionGeometry.h"

#include <cmath>

namespace quorvel {
namespace {

using Intent = CaptureOverlayPointerIntent;
using Transition = CaptureOverlayTransition;
using DragKind = CaptureOverlayReviewDragIntent::Kind;

// Straight-line distance, so the drag threshold is a circle around the press: 3 across and 4 down
// counts as 5.
double distance(ScreenSelectionPoint a, ScreenSelectionPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

// A press stores the gesture, drags read and update it, and the release consumes it. A drag or
// release without a stored press is answered with none, so stray events are harmless to the phase.
Intent CaptureOverlayState::handlePointer(const CaptureOverlayPointerEvent& event)
{
    switch (event.kind) {
    case CaptureOverlayPointerEvent::Kind::hover:
        return handlePointerHover(event);
    case CaptureOverlayPointerEvent::Kind::press:
        return handlePointerPress(event);
    case CaptureOverlayPointerEvent::Kind::drag:
        return handlePointerDrag(event);
    case CaptureOverlayPointerEvent::Kind::release:
        return handlePointerRelease(event);
    }
    return Intent::of(Intent::Kind::none);
}

// The press point is the fixed corner, while the current point, bounds, aspect lock and minimum
// size come from the event, so a lock switched on mid-drag takes effect at the next event. Changes
// no state; the result may be absent.
std::optional<ScreenSelectionRect> CaptureOverlayState::regionFromGesture(
    const PointerGesture& gesture, const CaptureOverlayPointerEvent& event) const
{
    return ScreenCaptureSelectionGeometry::selectionRect(
        gesture.startLocal, event.localPoint, event.bounds, event.aspectLock, event.minimumPointSize);
}

Transition CaptureOverlayState::completeSized(const ScreenSelectionRect& rect, double minimumPointSize)
{
    // Negated >= refuses NaN as well as short sides. A refusal leaves the phase alone, so the user
    // can try again.
    if (!(std::fabs(rect.width) >= minimumPointSize) || !(std::fabs(rect.height) >= minimumPointSize))
        return Transition::stay();
    return completeSelection(CaptureOverlayAction::copy);
}

Intent CaptureOverlayState::handlePointerPress(const CaptureOverlayPointerEvent& event)
{
    // Any press takes over from the keyboard: the window picked by Tab is forgotten, and the
    // confirm key no longer selects it.
    m_keyboardHighlightedWindowID.reset();
    m_draftSelection.reset();
    PointerGesture gesture;
    gesture.startLocal = event.localPoint;
    gesture.startGlobal = event.globalPoint;
    gesture.clickCount = event.clickCount;
    switch (m_phase) {
    case CaptureOverlayPhase::targeting:
        m_highlightedWindow
            = CaptureOverlayWindowHitTester::topmostWindow(event.globalPoint, event.windowCandidates);
        gesture.origin = PointerGesture::Origin::targeting;
        // Kept with the gesture because the highlight is cleared once a region drag begins, while
        // the release still has to know which window was pressed.
        gesture.pressedWindow = m_highlightedWindow;
        m_pointerGesture = gesture;
        return Intent::updateWindowHighlight(m_highlightedWindow);
    case CaptureOverlayPhase::review:
        m_highlightedWindow.reset();
        gesture.origin = PointerGesture::Origin::review;
        // Snapshot of the selection as it was at the press. Moves and resizes are computed from
        // it, not from the already moved rectangle, so offsets do not add up from one drag event
        // to the next.
        gesture.reviewSelection = event.currentReviewSelection;
        gesture.reviewZone = CaptureOverlayPointerInteraction::zone(
            event.localPoint, event.currentReviewSelection, event.handleSize);
        m_pointerGesture = gesture;
        return Intent::of(Intent::Kind::keepReview);
    case CaptureOverlayPhase::completed:
        // After completion a press leaves no gesture behind, so the drag and release that follow
        // it do nothing either.
        break;
    }
    m_highlightedWindow.reset();
    m_pointerGesture.reset();
    return Intent::of(Intent::Kind::none);
}

Intent CaptureOverlayState::handlePointerHover(const CaptureOverlayPointerEvent& event)
{
    m_keyboardHighlightedWindowID.reset();
    // While a button is held the gesture decides the highlight, so hovering sets one only in
    // targeting with no press pending. In other cases it clears it.
    if (m_phase == CaptureOverlayPhase::targeting && !m_pointerGesture)
        m_highlightedWindow
            = CaptureOverlayWindowHitTester::topmostWindow(event.globalPoint, event.windowCandidates);
    else
        m_highlightedWindow.reset();
    return Intent::updateWindowHighlight(m_highlightedWindow);
}

Intent CaptureOverlayState::handlePointerDrag(const CaptureOverlayPointerEvent& event)
{
    if (!m_pointerGesture) {
        m_highlightedWindow.reset();
        return Intent::of(Intent::Kind::none);
    }
    PointerGesture& gesture = *m_pointerGesture;
    // A review drag that has turned into a replacement selection sets isRegionDragging and from
    // then on takes the ordinary region path below.
    if (gesture.origin == PointerGesture::Origin::review && !gesture.isRegionDragging)
        return handleReviewPointerDrag(event, gesture);
    if (distance(gesture.startLocal, event.localPoint) >= event.dragThreshold) {
        // Stays set for the rest of the gesture, so the release is treated as a region even if the
        // pointer comes back close to the press.
        gesture.isRegionDragging = true;
        m_highlightedWindow.reset();
        m_draftSelection = regionFromGesture(gesture, event);
        return Intent::withRect(Intent::Kind::updateRegionDraft, m_draftSelection);
    }
    // Below the threshold this may still be a click, so the window found at the press stays
    // highlighted even if the pointer has slipped over another one.
    m_highlightedWindow = gesture.pressedWindow;
    return Intent::updateWindowHighlight(m_highlightedWindow);
}

Intent CaptureOverlayState::handleReviewPointerDrag(
    const CaptureOverlayPointerEvent& event, PointerGesture& gesture)
{
    // The intent is chosen once, when the threshold is first crossed, and kept until the release.
    // A resize therefore remains a resize of the same handle when the pointer crosses the
    // selection or leaves it.
    if (!gesture.reviewDragIntent) {
        if (distance(gesture.startLocal, event.localPoint) < event.dragThreshold)
            return Intent::of(Intent::Kind::keepReview);
        // Judged at the press point, not the current one: a drag that began on a handle may
        // already be well inside or outside by the time it passes the threshold.
        const CaptureOverlayPointerZone pressed = CaptureOverlayPointerInteraction::zone(
            gesture.startLocal, gesture.reviewSelection, event.handleSize);
        switch (pressed.kind) {
        case CaptureOverlayPointerZone::Kind::inside:
            gesture.reviewDragIntent = CaptureOverlayReviewDragIntent::of(DragKind::moveSelection);
            break;
        case CaptureOverlayPointerZone::Kind::resize:
            gesture.reviewDragIntent = CaptureOverlayReviewDragIntent::resizeSelection(pressed.handle);
            break;
        case CaptureOverlayPointerZone::Kind::outside:
            gesture.reviewDragIntent = CaptureOverlayReviewDragIntent::of(DragKind::beginNewSelection);
            break;
        }
    }
    switch (gesture.reviewDragIntent->kind) {
    case DragKind::moveSelection:
        if (!gesture.reviewSelection)
            return Intent::of(Intent::Kind::keepReview);
        // Start and current points are both passed with the press-time selection, so each event
        // yields the full move, not a step from the previous one.
        return Intent::withRect(Intent::Kind::updateMovedSelection,
            CaptureOverlayPointerInteraction::movedSelection(*gesture.reviewSelection, gesture.startLocal,
                event.localPoint, event.bounds, event.minimumPointSize));
    case DragKind::resizeSelection:
        if (!gesture.reviewSelection)
            return Intent::of(Intent::Kind::keepReview);
        return Intent::withRect(Intent::Kind::updateResizedSelection,
            CaptureOverlayPointerInteraction::resizedSelection(*gesture.reviewSelection,
                gesture.reviewDragIntent->handle, gesture.startLocal, event.localPoint, event.bounds,
                event.minimumPointSize));
    case DragKind::beginNewSelection:
        // Back to targeting, so that the replacement completes under targeting's rules, including
        // instant capture. This case runs once per gesture, because the flag set below sends later
        // drags down the region path.
        if (m_phase == CaptureOverlayPhase::review)
            m_phase = CaptureOverlayPhase::targeting;
        m_highlightedWindow.reset();
        gesture.isRegionDragging = true;
        m_draftSelection = regionFromGesture(gesture, event);
        return Intent::withRect(Intent::Kind::beginReplacementSelection, m_draftSelection);
    case DragKind::preserveReview:
        break;
    }
    return Intent::of(Intent::Kind::keepReview);
}

Intent CaptureOverlayState::handlePointerRelease(const CaptureOverlayPointerEvent& event)
{
    if (!m_pointerGesture) {
        m_highlightedWindow.reset();
        m_draftSelection.reset();
        return Intent::of(Intent::Kind::none);
    }
    // Copied before the reset, since the rest of the method still reads it. Clearing it first
    // means every return below leaves no gesture, and hovering can highlight windows again.
    const PointerGesture gesture = *m_pointerGesture;
    m_pointerGesture.reset();

    if (gesture.origin == PointerGesture::Origin::review && !gesture.isRegionDragging) {
        m_highlightedWindow.reset();
        const bool pressedOnSelection
            = gesture.reviewZone && gesture.reviewZone->kind != CaptureOverlayPointerZone::Kind::outside;
        const bool releasedOnSelection = CaptureOverlayPointerInteraction::zone(
                                             event.localPoint, gesture.reviewSelection, event.handleSize)
                                             .kind
            != CaptureOverlayPointerZone::Kind::outside;
        // A double click confirms only when both press and release are on the selection or its
        // handles, measured against the press-time rectangle. A double click outside it, or one
        // that ends outside, keeps the review.
        if (gesture.clickCount >= 2 && pressedOnSelection && releasedOnSelection) {
            if (m_phase != CaptureOverlayPhase::review)
                return Intent::confirmReview(Transition::stay());
            m_phase = CaptureOverlayPhase::completed;
            return Intent::confirmReview(Transition::perform(CaptureOverlayAction::copy));
        }
        return Intent::of(Intent::Kind::keepReview);
    }

    // The distance is tested again because a release can arrive far from the press with no drag
    // event in between; that still counts as a region.
    if (gesture.isRegionDragging || distance(gesture.startLocal, event.localPoint) >= event.dragThreshold) {
        const std::optional<ScreenSelectionRect> rect
            = m_draftSelection ? m_draftSelection : regionFromGesture(gesture, event);
        m_highlightedWindow.reset();
        m_draftSelection.reset();
        if (!rect)
            return Intent::of(Intent::Kind::none);
        // The rectangle is reported even when it is too small; the transition is then stay and the
        // phase does not change.
        return Intent::completeRegionSelection(*rect, completeSized(*rect, event.minimumPointSize));
    }

    m_highlightedWindow.reset();
    m_draftSelection.reset();
    if (!gesture.pressedWindow)
        return Intent::of(Intent::Kind::none);
    const std::optional<CaptureOverlayWindowCandidate> hit
        = CaptureOverlayWindowHitTester::topmostWindow(event.globalPoint, event.windowCandidates);
    // A click counts only if it ends over the window where it began. Windows are compared by ID,
    // so one that moved or was restacked in between still matches.
    if (!hit || hit->windowID != gesture.pressedWindow->windowID)
        return Intent::of(Intent::Kind::none);
    // The press-time candidate is reported, and its frame must meet the minimum size too.
    return Intent::completeWindowSelection(
        *gesture.pressedWindow, completeSized(gesture.pressedWindow->frame, event.minimumPointSize));
}

} // namespace quorvel

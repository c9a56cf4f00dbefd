/*
 * Runs the overlay's phases and its keyboard side. A selection starts in targeting, moves to
 * review or straight to completed, and a review can fall back to targeting when it is replaced.
 * Keys enter through route, which changes the phase and answers with an action for the view to
 * carry out. The pointer handlers share the same phase, highlight, draft and gesture fields, and
 * finish selections through completeSelection as well.
 */
#include "core/capture/CaptureOverlayState.h"

#include "core/capture/CaptureOverlayWindowHitTester.h"
#include "core/capture/ScreenCaptureTarget.h"

#include <cmath>

namespace quorvel {

using KeyAction = CaptureOverlayKeyAction;
using Transition = CaptureOverlayTransition;

CaptureOverlayState::CaptureOverlayState(
    ScreenCaptureShape shape, bool lastRegionAvailable, bool instantCapture)
    : shape(shape)
    , lastRegionAvailable(lastRegionAvailable)
    , instantCapture(instantCapture)
{
}

Transition CaptureOverlayState::completeSelection(CaptureOverlayAction defaultAction)
{
    if (m_phase == CaptureOverlayPhase::completed)
        return Transition::stay();
    // Instant capture skips review only from targeting. A call made during review returns
    // enterReview again and stays there, whatever instantCapture says.
    if (m_phase == CaptureOverlayPhase::targeting && instantCapture) {
        m_phase = CaptureOverlayPhase::completed;
        return Transition::perform(defaultAction);
    }
    m_phase = CaptureOverlayPhase::review;
    return Transition::enterReview();
}

Transition CaptureOverlayState::completeSelection(const std::optional<ScreenSelectionRect>& selection,
    double minimumPointSize, CaptureOverlayAction defaultAction)
{
    // The size test uses absolute values because a rectangle may have a negative width or height:
    // with a minimum of 10, a width of -30 passes and 6 does not. Writing it as a negated >= also
    // refuses NaN, which a plain < would let through.
    if (!selection || !(std::fabs(selection->width) >= minimumPointSize)
        || !(std::fabs(selection->height) >= minimumPointSize))
        return Transition::stay();
    return completeSelection(defaultAction);
}

Transition CaptureOverlayState::performReviewAction(CaptureOverlayAction action)
{
    if (m_phase != CaptureOverlayPhase::review)
        return Transition::stay();
    m_phase = CaptureOverlayPhase::completed;
    // Cancelling completes the phase just as performing does, so a second action on the same
    // review gets stay.
    return action == CaptureOverlayAction::cancel ? Transition::cancel() : Transition::perform(action);
}

void CaptureOverlayState::abandonReviewForReplacementSelection()
{
    if (m_phase == CaptureOverlayPhase::review)
        m_phase = CaptureOverlayPhase::targeting;
}

void CaptureOverlayState::mirrorPeerReviewActive()
{
    // A finished overlay must not be reopened by a peer entering review.
    if (m_phase == CaptureOverlayPhase::completed)
        return;
    m_phase = CaptureOverlayPhase::review;
    m_highlightedWindow.reset();
    m_keyboardHighlightedWindowID.reset();
    m_draftSelection.reset();
    // Dropping the gesture cuts off a drag in progress here: its later drag and release events
    // find no press and do nothing until a new press arrives.
    m_pointerGesture.reset();
}

void CaptureOverlayState::dropWindowHighlight()
{
    m_highlightedWindow.reset();
    m_keyboardHighlightedWindowID.reset();
}

KeyAction CaptureOverlayState::route(
    const CaptureOverlayKey& key, const QList<CaptureOverlayWindowCandidate>& windowCandidates)
{
    using Kind = CaptureOverlayKey::Kind;
    const bool completed = m_phase == CaptureOverlayPhase::completed;
    switch (key.kind) {
    // Escape works in every phase and needs no review to be open.
    case Kind::escape:
        m_phase = CaptureOverlayPhase::completed;
        return KeyAction::of(KeyAction::Kind::cancel);
    case Kind::confirm:
        if (m_phase == CaptureOverlayPhase::review) {
            m_phase = CaptureOverlayPhase::completed;
            return KeyAction::perform(CaptureOverlayAction::copy);
        }
        if (m_phase == CaptureOverlayPhase::targeting && m_keyboardHighlightedWindowID) {
            // Only the window's ID is remembered, so it is looked up in the list passed now. If
            // that window has gone, the loop finds nothing and the key falls through to confirming
            // the region.
            for (const CaptureOverlayWindowCandidate& candidate : windowCandidates) {
                if (candidate.windowID == *m_keyboardHighlightedWindowID)
                    return KeyAction::confirmWindow(candidate, completeSelection(CaptureOverlayAction::copy));
            }
        }
        return KeyAction::of(KeyAction::Kind::confirmRegion);
    case Kind::cycleWindow:
        return cycleWindowCandidate(key.forward, windowCandidates);
    case Kind::fullScreen:
        return KeyAction::of(completed ? KeyAction::Kind::none : KeyAction::Kind::selectFullScreen);
    case Kind::lastRegion:
        return KeyAction::of(
            !completed && lastRegionAvailable ? KeyAction::Kind::selectLastRegion : KeyAction::Kind::none);
    // The phase stays as it is; the returned action carries the default delay to the view.
    case Kind::delay:
        return completed ? KeyAction::of(KeyAction::Kind::none)
                         : KeyAction::delayThenReopen(ScreenCaptureTargets::defaultDelaySeconds);
    case Kind::ellipse:
        if (completed)
            return KeyAction::of(KeyAction::Kind::none);
        // Toggles between two shapes: ellipse becomes rectangle, and any other shape becomes
        // ellipse. The new shape is stored here and also returned, so view and state agree.
        shape = shape == ScreenCaptureShape::ellipse ? ScreenCaptureShape::rectangle
                                                     : ScreenCaptureShape::ellipse;
        return KeyAction::updateShape(shape);
    }
    return KeyAction::of(KeyAction::Kind::none);
}

KeyAction CaptureOverlayState::cycleWindowCandidate(
    bool forward, const QList<CaptureOverlayWindowCandidate>& candidates)
{
    if (m_phase != CaptureOverlayPhase::targeting)
        return KeyAction::of(KeyAction::Kind::none);
    // Sorting makes the cycle run front to back, whatever order the caller's list has.
    const QList<CaptureOverlayWindowCandidate> sorted = CaptureOverlayWindowHitTester::sorted(candidates);
    if (sorted.isEmpty()) {
        m_keyboardHighlightedWindowID.reset();
        m_highlightedWindow.reset();
        return KeyAction::updateWindowHighlight(std::nullopt);
    }
    const qsizetype count = sorted.size();
    std::optional<qsizetype> current;
    if (m_keyboardHighlightedWindowID) {
        for (qsizetype index = 0; index < count && !current; ++index) {
            if (sorted.at(index).windowID == *m_keyboardHighlightedWindowID)
                current = index;
        }
    }
    // With no current window, or one no longer listed, forward starts at the first and backward at
    // the last. Otherwise the index wraps: with 3 windows, forward from 2 gives 3 % 3 = 0, and
    // backward from 0 gives (0 + 3 - 1) % 3 = 2. Adding count first keeps the remainder from going
    // negative.
    const qsizetype chosen = !current ? (forward ? 0 : count - 1)
                                      : (forward ? (*current + 1) % count : (*current + count - 1) % count);
    // The ID is what the confirm key acts on; the highlight is what the view shows. Both are set
    // together so that they name the same window.
    m_keyboardHighlightedWindowID = sorted.at(chosen).windowID;
    m_highlightedWindow = sorted.at(chosen);
    return KeyAction::updateWindowHighlight(m_highlightedWindow);
}

} // namespace quorvel

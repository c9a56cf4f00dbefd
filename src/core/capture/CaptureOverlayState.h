#pragma once

#include "core/capture/CaptureOverlayKey.h"
#include "core/capture/CaptureOverlayKeyAction.h"
#include "core/capture/CaptureOverlayPhase.h"
#include "core/capture/CaptureOverlayPointerEvent.h"
#include "core/capture/CaptureOverlayPointerIntent.h"
#include "core/capture/CaptureOverlayPointerZone.h"
#include "core/capture/CaptureOverlayReviewDragIntent.h"
#include "core/capture/ScreenCaptureShape.h"

#include <optional>

namespace quorvel {

// The decisions of one display's selection overlay: a plain value fed with keys and pointer
// events by the view, answering what the view must do. No window, timer or lock; main thread.
class CaptureOverlayState {
public:
    CaptureOverlayState(ScreenCaptureShape shape, bool lastRegionAvailable, bool instantCapture);

    ScreenCaptureShape shape;
    bool lastRegionAvailable;
    bool instantCapture; // a selection completed while targeting finishes at once

    CaptureOverlayPhase phase() const { return m_phase; }
    const std::optional<CaptureOverlayWindowCandidate>& highlightedWindow() const
    {
        return m_highlightedWindow;
    }
    const std::optional<ScreenSelectionRect>& draftSelection() const { return m_draftSelection; }

    CaptureOverlayKeyAction route(
        const CaptureOverlayKey& key, const QList<CaptureOverlayWindowCandidate>& windowCandidates = {});
    CaptureOverlayPointerIntent handlePointer(const CaptureOverlayPointerEvent& event);
    CaptureOverlayTransition completeSelection(CaptureOverlayAction defaultAction);
    // `stay` without a change when the selection is absent or a side is below the minimum.
    CaptureOverlayTransition completeSelection(const std::optional<ScreenSelectionRect>& selection,
        double minimumPointSize, CaptureOverlayAction defaultAction);
    CaptureOverlayTransition performReviewAction(CaptureOverlayAction action);
    void abandonReviewForReplacementSelection();
    // Another display's overlay took the review: show nothing here, but let a drag replace it.
    void mirrorPeerReviewActive();
    // Another display's overlay highlights a window now, by the pointer or by Tab: none here,
    // and confirming no longer picks the one Tab left here.
    void dropWindowHighlight();

    friend bool operator==(const CaptureOverlayState&, const CaptureOverlayState&) = default;

private:
    // What a press found, so drags and the release are judged against the press.
    struct PointerGesture {
        enum class Origin { targeting, review };
        Origin origin = Origin::targeting;
        ScreenSelectionPoint startLocal;
        ScreenSelectionPoint startGlobal;
        std::optional<CaptureOverlayWindowCandidate> pressedWindow;
        std::optional<ScreenSelectionRect> reviewSelection;
        std::optional<CaptureOverlayPointerZone> reviewZone;
        int clickCount = 1;
        std::optional<CaptureOverlayReviewDragIntent> reviewDragIntent;
        bool isRegionDragging = false;

        friend bool operator==(const PointerGesture&, const PointerGesture&) = default;
    };

    CaptureOverlayKeyAction cycleWindowCandidate(
        bool forward, const QList<CaptureOverlayWindowCandidate>& candidates);
    CaptureOverlayPointerIntent handlePointerPress(const CaptureOverlayPointerEvent& event);
    CaptureOverlayPointerIntent handlePointerHover(const CaptureOverlayPointerEvent& event);
    CaptureOverlayPointerIntent handlePointerDrag(const CaptureOverlayPointerEvent& event);
    CaptureOverlayPointerIntent handleReviewPointerDrag(
        const CaptureOverlayPointerEvent& event, PointerGesture& gesture);
    CaptureOverlayPointerIntent handlePointerRelease(const CaptureOverlayPointerEvent& event);
    std::optional<ScreenSelectionRect> regionFromGesture(
        const PointerGesture& gesture, const CaptureOverlayPointerEvent& event) const;
    // Completion with `copy` unless a side is below the event's minimum.
    CaptureOverlayTransition completeSized(const ScreenSelectionRect& rect, double minimumPointSize);

    CaptureOverlayPhase m_phase = CaptureOverlayPhase::targeting;
    std::optional<CaptureOverlayWindowCandidate> m_highlightedWindow;
    std::optional<ScreenSelectionRect> m_draftSelection;
    std::optional<PointerGesture> m_pointerGesture;
    std::optional<quint32> m_keyboardHighlightedWindowID;
};

} // namespace quorvel

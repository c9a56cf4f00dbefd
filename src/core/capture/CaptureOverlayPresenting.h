#pragma once

#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/CaptureOverlaySelection.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"

#include <QList>

#include <functional>
#include <optional>

namespace quorvel {

// What one overlay run is shown: the frozen displays and everything it offers.
struct CaptureOverlayRequest {
    ScreenCaptureSelectionOptions options;
    CaptureDisplaySnapshotSet displaySnapshots;
    QList<CaptureOverlayWindowCandidate> windowCandidates;
    std::optional<ScreenCaptureRegion> lastRegion;
    QList<ScreenCaptureRegion> recentRegions;
    bool instantCapture = false;
    CaptureOverlayAction defaultAction = CaptureOverlayAction::copy;
    // Told why, just before the completion runs with nothing, when the overlay could not work
    // (it never took the keyboard); a cancel says nothing here.
    std::function<void(const QString& reason)> reportFailure;
};

// The selection overlay over frozen displays. One object per run, made and driven on the main
// thread; it calls `completion` exactly once, on the main thread, with the user's choice or
// nothing for a cancel.
class CaptureOverlayPresenting {
public:
    using Completion = std::function<void(std::optional<CaptureOverlaySelection>)>;

    virtual ~CaptureOverlayPresenting() = default;
    virtual void beginOverlay(const CaptureOverlayRequest& request, Completion completion) = 0;

protected:
    CaptureOverlayPresenting() = default;
    CaptureOverlayPresenting(const CaptureOverlayPresenting&) = default;
    CaptureOverlayPresenting& operator=(const CaptureOverlayPresenting&) = default;
};

} // namespace quorvel

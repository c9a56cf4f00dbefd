#pragma once

#include "core/capture/CaptureCountdown.h"
#include "core/execution/ScreenCaptureRequest.h"
#include "core/execution/ScreenCaptureSelection.h"
#include "core/execution/ScreenCaptureTool.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace quorvel {

// The capture tool's selection: a countdown for a delayed target, then the overlay over a fresh
// freeze (or the set armed before the key fired); a delay chosen in the overlay closes it and
// counts down before a new freeze and overlay. The whole main display and a remembered region
// need only the freeze. Main thread.
class ScreenCaptureSession final : public ScreenCaptureSelection {
public:
    ScreenCaptureSession(std::shared_ptr<const ScreenCaptureTool::Collaborators> collaborators,
        std::shared_ptr<ScreenCaptureContext> context, ScreenCaptureRequest request);
    ~ScreenCaptureSession() override;

    void start() override;
    void cancel() override;

private:
    void countDown(int seconds);
    void countdownEnded(bool ranOut);
    void stopCountdown();
    void openOverlay();
    void overlayClosed(std::optional<CaptureOverlaySelection> selection);
    void freezeOnly();
    // Runs `freeze` once nothing this application hid is left on the screen, unless the session
    // ended meanwhile.
    void freezeOnceOwnWindowsLeft(void (ScreenCaptureSession::*freeze)());
    void select(CaptureOverlaySelection selection);
    // Reported from the event loop, once; nothing after a cancel.
    void report(std::function<void()> emitSignal);
    void reportFailure(std::exception_ptr error);
    void releaseOverlay();

    std::shared_ptr<const ScreenCaptureTool::Collaborators> m_collaborators;
    std::shared_ptr<ScreenCaptureContext> m_context;
    QPointer<CaptureCountdown> m_countdown; // while counting down
    const ScreenCaptureRequest m_request;
    std::unique_ptr<CaptureOverlayPresenting> m_overlay;
    std::optional<QString> m_overlayFailure;
    CaptureDisplaySnapshotSet m_displaySnapshots;
    bool m_ended = false;
    bool m_cancelled = false;
    // Completions handed to the overlay hold this weakly.
    std::shared_ptr<ScreenCaptureSession*> m_self;
};

} // namespace quorvel

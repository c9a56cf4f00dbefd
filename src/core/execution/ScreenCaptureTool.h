#pragma once

#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/ArmedTransientCapture.h"
#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/execution/ScreenCapturing.h"

#include <QImage>

#include <functional>
#include <memory>

namespace quorvel {

class CaptureDiagnostics;

// Every screenshot of the action registry: freezes the displays (or takes the set armed before
// the key fired), lets the overlay run on the main thread while the action queue waits, and
// turns the user's choice into a PNG cropped from the frozen pictures, annotated, shaped and
// finished with the export effects for copy and save. Keeps no state between requests.
class ScreenCaptureTool final : public ScreenCapturing {
public:
    // Each may be left empty for its default, named after the field.
    struct Collaborators {
        std::function<QList<CaptureOverlayWindowCandidate>()> windowCandidates; // none
        std::function<std::optional<ScreenCaptureRegion>()> lastRegionProvider; // none
        std::function<QList<ScreenCaptureRegion>()> recentRegionsProvider; // none
        std::function<bool()> instantCaptureProvider; // off
        std::function<bool(int seconds)> delayCountdown; // runs out at once
        std::function<std::optional<ArmedTransientCapture>()> consumePreparedSnapshots; // never armed
        // Throws; nothing to freeze: the displays cannot be frozen.
        std::function<CaptureDisplaySnapshotSet()> captureSnapshots;
        // Throws; nothing when the window has no picture of its own.
        std::function<std::optional<QImage>(quint32 windowID)> windowImageProvider;
        // Replaces freeze, overlay and result building when set.
        std::function<std::optional<CapturedScreenshot>(
            const ScreenCaptureSelectionOptions&, CaptureOverlayAction)>
            overlayCaptureOperation;
        // A new overlay per run; empty: no overlay exists in this build, interactive captures are
        // unavailable.
        std::function<std::unique_ptr<CaptureOverlayPresenting>()> makeOverlay;
        std::function<ScreenshotExportOptions()> exportOptions; // no effects
        // X11 lets every client read the screen: granted unless told otherwise.
        std::function<bool()> screenAccessGranted;
        CaptureDiagnostics* diagnostics = nullptr; // the process's log, as it is at each run
    };

    explicit ScreenCaptureTool(Collaborators collaborators);

    std::optional<CapturedScreenshot> capture(ScreenCaptureTarget target) override;
    std::optional<CapturedScreenshot> capture(
        ScreenCaptureTarget target, CaptureOverlayAction defaultAction) override;
    std::optional<CapturedScreenshot> captureRegionSelection() override;
    std::optional<CapturedScreenshot> captureShapedRegionSelection(
        const ScreenCaptureSelectionOptions& options) override;
    CapturedScreenshot captureRegion(const ScreenCaptureRegion& region) override;

    // The main display's whole picture, or display `displayNumber`'s when the set has it; a
    // fresh freeze without a set.
    CapturedScreenshot captureFullScreenRaw(const std::optional<CaptureDisplaySnapshotSet>& displaySnapshots,
        std::optional<qint64> displayNumber = std::nullopt);
    CapturedScreenshot captureRegionRaw(const ScreenCaptureRegion& region);
    static CapturedScreenshot captureFrozenRegion(const ScreenCaptureRegion& region,
        const CaptureDisplaySnapshotSet& displaySnapshots,
        const std::optional<ScreenshotAnnotationDocument>& annotations);
    // A window's own picture on its sampled backing; without one, its rectangle cropped from the
    // frozen set when given (the set never shows the overlay), else from a fresh freeze.
    CapturedScreenshot captureWindow(const CaptureOverlayWindowCandidate& candidate,
        const std::optional<CaptureDisplaySnapshotSet>& frozen = std::nullopt);
    static std::optional<ScreenCaptureRegion> resolvedRegion(
        const ScreenCaptureRegion& region, const CaptureDisplaySnapshotSet& displaySnapshots);
    // Throws screenCaptureFailed.
    static QByteArray pngData(const QImage& image);

    // What wraps errors of the freeze and of window pictures.
    static inline const QString screenReadFailedPrefix = QStringLiteral("The screen could not be read. ");
    static inline const QString regionReadFailedPrefix = QStringLiteral("The region could not be read. ");

private:
    struct OverlaySession {
        std::optional<CaptureOverlaySelection> selection;
        CaptureDisplaySnapshotSet displaySnapshots;
    };

    std::optional<CapturedScreenshot> captureOverlay(
        const ScreenCaptureSelectionOptions& options, CaptureOverlayAction defaultAction);
    OverlaySession selectOverlay(
        const ScreenCaptureSelectionOptions& options, CaptureOverlayAction defaultAction);
    // Runs on the main thread; fills the session or the error, then `done`.
    struct OverlayRun;
    void beginOverlayRun(const std::shared_ptr<OverlayRun>& run);
    std::optional<CapturedScreenshot> capturedSelection(
        const CaptureOverlaySelection& selection, const OverlaySession& session);
    CapturedScreenshot capturedRegionSelection(
        const CaptureOverlaySelection& selection, const OverlaySession& session);
    QByteArray applyingExportOptionsIfNeeded(CaptureOverlayAction action, const QByteArray& imageData) const;
    std::optional<CapturedScreenshot> applying(
        CaptureOverlayAction action, std::optional<CapturedScreenshot> captured) const;
    CaptureDisplaySnapshotSet freeze(const QString& failurePrefix) const;
    void checkScreenAccess() const;

    Collaborators m_collaborators;
};

} // namespace quorvel

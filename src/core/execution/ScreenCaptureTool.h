#pragma once

#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/execution/ScreenCaptureContext.h"
#include "core/execution/ScreenCapturing.h"

#include <QImage>

#include <functional>
#include <memory>

namespace quorvel {

class CaptureDiagnostics;

// Every screenshot of the action registry. Its selections freeze the displays (or take the set
// armed before the key fired), count down and run the overlay on the main thread; the picture
// is then cropped from the frozen set, annotated, shaped and finished with the export effects
// for copy and save on whichever thread asks. Keeps no state between requests.
class ScreenCaptureTool final : public ScreenCapturing {
public:
    // The display system's side. Each may be left empty for its default, named after the field.
    // All but the window picture are called on the main thread.
    struct Collaborators {
        std::function<QList<CaptureOverlayWindowCandidate>()> windowCandidates; // none
        // Throws; nothing to freeze: the displays cannot be frozen.
        std::function<CaptureDisplaySnapshotSet()> captureSnapshots;
        // Any thread. Throws; nothing when the window has no picture of its own.
        std::function<std::optional<QImage>(quint32 windowID)> windowImageProvider;
        // X11 lets every client read the screen: granted unless told otherwise.
        std::function<bool()> screenAccessGranted;
        CaptureDiagnostics* diagnostics = nullptr; // the process's log, as it is at each run
    };

    // The application's side comes from `context`; nothing: every answer is its default.
    explicit ScreenCaptureTool(
        Collaborators collaborators, std::shared_ptr<ScreenCaptureContext> context = nullptr);

    std::unique_ptr<ScreenCaptureSelection> select(const ScreenCaptureRequest& request) override;
    CapturedScreenshot render(const ScreenCaptureSelected& selected) const override;

    // The main display's whole picture, or display `displayNumber`'s when the set has it.
    static CapturedScreenshot captureFullScreenRaw(const CaptureDisplaySnapshotSet& displaySnapshots,
        std::optional<qint64> displayNumber = std::nullopt);
    // `devicePixels`: the selection's own pixels, when the region's whole points cannot say them.
    static CapturedScreenshot captureFrozenRegion(const ScreenCaptureRegion& region,
        const CaptureDisplaySnapshotSet& displaySnapshots,
        const std::optional<ScreenshotAnnotationDocument>& annotations,
        const std::optional<QRect>& devicePixels = std::nullopt);
    // A window's own picture on its sampled backing; without one, its rectangle cropped from the
    // frozen set (which never shows the overlay).
    CapturedScreenshot captureWindow(
        const CaptureOverlayWindowCandidate& candidate, const CaptureDisplaySnapshotSet& frozen) const;
    static std::optional<ScreenCaptureRegion> resolvedRegion(
        const ScreenCaptureRegion& region, const CaptureDisplaySnapshotSet& displaySnapshots);
    // Throws screenCaptureFailed.
    static QByteArray pngData(const QImage& image);

    // What wraps errors of the freeze and of window pictures.
    static inline const QString screenReadFailedPrefix = QStringLiteral("The screen could not be read. ");
    static inline const QString regionReadFailedPrefix = QStringLiteral("The region could not be read. ");

private:
    CapturedScreenshot capturedRegionSelection(
        const CaptureOverlaySelection& selection, const CaptureDisplaySnapshotSet& displaySnapshots) const;
    static QByteArray applyingExportOptionsIfNeeded(
        CaptureOverlayAction action, const ScreenshotExportOptions& options, const QByteArray& imageData);

    std::shared_ptr<Collaborators> m_collaborators;
    std::shared_ptr<ScreenCaptureContext> m_context;
};

} // namespace quorvel

#include "core/execution/ScreenCaptureTool.h"

#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/PngEncoding.h"
#include "core/capture/ScreenCaptureShapeRenderer.h"
#include "core/capture/WindowComposite.h"
#include "core/capture/WindowImageProviderError.h"
#include "core/execution/ActionRegistryError.h"
#include "core/foundation/MainThreadCall.h"

#include <QCoreApplication>
#include <QSemaphore>

namespace quorvel {
namespace {

using Case = ActionRegistryError::Case;

ActionRegistryError failed(const QString& text)
{
    return ActionRegistryError(Case::screenCaptureFailed, text);
}

// The user-facing text of any error a collaborator threw.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CaptureDisplaySnapshotError& e) {
        return e.description();
    } catch (const WindowImageProviderError& e) {
        return e.description();
    } catch (const ScreenshotAnnotationRendererError& e) {
        return e.description();
    } catch (const ActionRegistryError& e) {
        return e.errorDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error.");
}

// Registry errors pass unchanged; anything else becomes screenCaptureFailed with `prefix`.
[[noreturn]] void rethrowWrapped(std::exception_ptr error, const QString& prefix)
{
    try {
        std::rethrow_exception(error);
    } catch (const ActionRegistryError&) {
        throw;
    } catch (...) {
    }
    throw failed(prefix + describe(error));
}

CapturedScreenshot copied(std::optional<ScreenCaptureRegion> region, QByteArray imageData)
{
    return { ScreenCaptureResult { std::move(region), CaptureOverlayAction::copy, std::nullopt },
        std::move(imageData) };
}

} // namespace

struct ScreenCaptureTool::OverlayRun {
    CaptureOverlayRequest request;
    std::optional<OverlaySession> session;
    std::exception_ptr error;
    std::optional<QString> overlayFailure;
    std::shared_ptr<CaptureOverlayPresenting> overlay; // kept until its completion ran
    QSemaphore done;
};

ScreenCaptureTool::ScreenCaptureTool(Collaborators collaborators)
    : m_collaborators(std::move(collaborators))
{
    Collaborators& c = m_collaborators;
    if (!c.windowCandidates)
        c.windowCandidates = [] { return QList<CaptureOverlayWindowCandidate>(); };
    if (!c.lastRegionProvider)
        c.lastRegionProvider = [] { return std::optional<ScreenCaptureRegion>(); };
    if (!c.recentRegionsProvider)
        c.recentRegionsProvider = [] { return QList<ScreenCaptureRegion>(); };
    if (!c.instantCaptureProvider)
        c.instantCaptureProvider = [] { return false; };
    if (!c.delayCountdown)
        c.delayCountdown = [](int) { return true; };
    if (!c.consumePreparedSnapshots)
        c.consumePreparedSnapshots = [] { return std::optional<ArmedTransientCapture>(); };
    if (!c.captureSnapshots)
        c.captureSnapshots = []() -> CaptureDisplaySnapshotSet {
            throw CaptureDisplaySnapshotError(CaptureDisplaySnapshotError::Case::screenCaptureUnavailable);
        };
    if (!c.windowImageProvider)
        c.windowImageProvider = [](quint32) { return std::optional<QImage>(); };
    if (!c.exportOptions)
        c.exportOptions = [] { return ScreenshotExportOptions::none(); };
    if (!c.screenAccessGranted)
        c.screenAccessGranted = [] { return true; };
}

std::optional<CapturedScreenshot> ScreenCaptureTool::capture(ScreenCaptureTarget target)
{
    return capture(target, CaptureOverlayAction::copy);
}

std::optional<CapturedScreenshot> ScreenCaptureTool::capture(
    ScreenCaptureTarget target, CaptureOverlayAction defaultAction)
{
    const ScreenCaptureSelectionOptions rectangle;
    switch (target) {
    case ScreenCaptureTarget::fullScreen:
        return applying(defaultAction, captureFullScreenRaw(std::nullopt));
    case ScreenCaptureTarget::delayed:
        if (!m_collaborators.delayCountdown(ScreenCaptureTargets::defaultDelaySeconds))
            return std::nullopt;
        break;
    default:
        break;
    }
    return captureOverlay(rectangle, defaultAction);
}

std::optional<CapturedScreenshot> ScreenCaptureTool::captureRegionSelection()
{
    return captureOverlay(ScreenCaptureSelectionOptions(), CaptureOverlayAction::copy);
}

std::optional<CapturedScreenshot> ScreenCaptureTool::captureShapedRegionSelection(
    const ScreenCaptureSelectionOptions& options)
{
    return captureOverlay(options, CaptureOverlayAction::copy);
}

CapturedScreenshot ScreenCaptureTool::captureRegion(const ScreenCaptureRegion& region)
{
    return *applying(CaptureOverlayAction::copy, captureRegionRaw(region));
}

void ScreenCaptureTool::checkScreenAccess() const
{
    if (!m_collaborators.screenAccessGranted())
        throw ActionRegistryError::withReason(
            Case::screenCaptureFailed, L10nKey::captureNeedsScreenRecording);
}

CaptureDisplaySnapshotSet ScreenCaptureTool::freeze(const QString& failurePrefix) const
{
    try {
        return m_collaborators.captureSnapshots();
    } catch (...) {
        rethrowWrapped(std::current_exception(), failurePrefix);
    }
}

std::optional<CapturedScreenshot> ScreenCaptureTool::captureOverlay(
    const ScreenCaptureSelectionOptions& options, CaptureOverlayAction defaultAction)
{
    checkScreenAccess();
    if (m_collaborators.overlayCaptureOperation)
        return m_collaborators.overlayCaptureOperation(options, defaultAction);
    OverlaySession session = selectOverlay(options, defaultAction);
    // A delay closes the overlay and opens it again on a new freeze, for as long as it is asked.
    while (session.selection && session.selection->kind == CaptureOverlaySelection::Kind::delayed) {
        const int seconds = session.selection->seconds;
        if (seconds >= 1 && !m_collaborators.delayCountdown(seconds))
            return std::nullopt;
        session = selectOverlay(options, defaultAction);
    }
    if (!session.selection)
        return std::nullopt;
    return capturedSelection(*session.selection, session);
}

std::optional<CapturedScreenshot> ScreenCaptureTool::capturedSelection(
    const CaptureOverlaySelection& selection, const OverlaySession& session)
{
    switch (selection.kind) {
    case CaptureOverlaySelection::Kind::window: {
        CapturedScreenshot shot = captureWindow(*selection.window, session.displaySnapshots);
        if (shot.imageData)
            shot.imageData = applyingExportOptionsIfNeeded(selection.action, *shot.imageData);
        shot.result.action = selection.action;
        return shot;
    }
    case CaptureOverlaySelection::Kind::region:
        return capturedRegionSelection(selection, session);
    case CaptureOverlaySelection::Kind::fullScreen:
        // The display the review ran on, not always the main one.
        return applying(
            selection.action, captureFullScreenRaw(session.displaySnapshots, selection.displayID));
    case CaptureOverlaySelection::Kind::pickedColor:
        return CapturedScreenshot {
            ScreenCaptureResult { std::nullopt, CaptureOverlayAction::copy, selection.colorHex }, std::nullopt
        };
    case CaptureOverlaySelection::Kind::delayed:
        break;
    }
    return std::nullopt;
}

CapturedScreenshot ScreenCaptureTool::capturedRegionSelection(
    const CaptureOverlaySelection& selection, const OverlaySession& session)
{
    const ScreenCaptureRegion& region = *selection.region;
    CapturedScreenshot shot;
    if (region.displayID) {
        shot = captureFrozenRegion(region, session.displaySnapshots, selection.annotations);
    } else if (const std::optional<ScreenCaptureRegion> resolved
        = resolvedRegion(region, session.displaySnapshots)) {
        shot = captureFrozenRegion(*resolved, session.displaySnapshots, selection.annotations);
    } else {
        shot = captureRegionRaw(region);
    }
    if (selection.options.shape != ScreenCaptureShape::rectangle) {
        if (!shot.imageData)
            throw ActionRegistryError::withReason(
                Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured);
        try {
            shot.imageData = ScreenCaptureShapeRenderer::pngData(*shot.imageData, selection.options.shape);
        } catch (...) {
            throw failed(describe(std::current_exception()));
        }
    }
    if (shot.imageData)
        shot.imageData = applyingExportOptionsIfNeeded(selection.action, *shot.imageData);
    shot.result.action = selection.action;
    return shot;
}

ScreenCaptureTool::OverlaySession ScreenCaptureTool::selectOverlay(
    const ScreenCaptureSelectionOptions& options, CaptureOverlayAction defaultAction)
{
    if (MainThreadCall::isMainThread() || !QCoreApplication::instance())
        throw failed(QStringLiteral("Capture overlay must run off the main thread."));
    // The run holds the overlay's windows: it always ends on the main thread, also when the
    // application quits while this thread still waits.
    const std::shared_ptr<OverlayRun> run(new OverlayRun, [](OverlayRun* ended) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || MainThreadCall::isMainThread())
            delete ended;
        else
            QMetaObject::invokeMethod(
                application, [ended] { delete ended; }, Qt::QueuedConnection);
    });
    run->request.options = options;
    run->request.defaultAction = defaultAction;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, run] { beginOverlayRun(run); }, Qt::QueuedConnection);
    // No time limit for the user; but once the application quits the overlay never answers.
    if (!MainThreadCall::waitForMainThread(run->done))
        throw ActionRegistryError(Case::screenCaptureCancelled);
    if (run->error) {
        try {
            std::rethrow_exception(run->error);
        } catch (const ActionRegistryError&) {
            throw;
        } catch (...) {
        }
        throw failed(describe(run->error));
    }
    if (!run->session)
        throw failed(QStringLiteral("The display could not be frozen before selection."));
    return std::move(*run->session);
}

void ScreenCaptureTool::beginOverlayRun(const std::shared_ptr<OverlayRun>& run)
{
    CaptureOverlayRequest& request = run->request;
    const std::optional<ArmedTransientCapture> armed = m_collaborators.consumePreparedSnapshots();
    try {
        request.displaySnapshots = armed ? armed->displaySnapshots : m_collaborators.captureSnapshots();
        if (!m_collaborators.makeOverlay)
            throw ActionRegistryError(Case::screenCaptureUnavailable);
        run->overlay = m_collaborators.makeOverlay();
    } catch (...) {
        run->error = std::current_exception();
        run->done.release();
        return;
    }
    CaptureDiagnostics& diagnostics
        = m_collaborators.diagnostics ? *m_collaborators.diagnostics : CaptureDiagnostics::shared();
    diagnostics.log([&armed]() -> QString {
        return QStringLiteral("overlay presenting, frozenCandidates=")
            + (armed ? QString::number(armed->windowCandidates.size())
                     : QStringLiteral("nil (live enumeration)"));
    });
    run->session = OverlaySession { std::nullopt, request.displaySnapshots };
    request.windowCandidates = armed ? armed->windowCandidates : m_collaborators.windowCandidates();
    request.lastRegion = m_collaborators.lastRegionProvider();
    request.recentRegions = m_collaborators.recentRegionsProvider();
    request.instantCapture = m_collaborators.instantCaptureProvider();
    const std::weak_ptr<OverlayRun> weak = run;
    request.reportFailure = [weak](const QString& reason) {
        if (const std::shared_ptr<OverlayRun> alive = weak.lock())
            alive->overlayFailure = reason;
    };
    run->overlay->beginOverlay(request, [weak](std::optional<CaptureOverlaySelection> selection) {
        const std::shared_ptr<OverlayRun> alive = weak.lock();
        if (!alive || !alive->overlay)
            return; // a second completion
        if (alive->overlayFailure)
            alive->error = std::make_exception_ptr(failed(*alive->overlayFailure));
        alive->session->selection = std::move(selection);
        // The overlay may still be on the stack: it is let go once its call has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [overlay = std::move(alive->overlay)] {}, Qt::QueuedConnection);
        alive->overlay.reset();
        alive->done.release();
    });
}

QByteArray ScreenCaptureTool::applyingExportOptionsIfNeeded(
    CaptureOverlayAction action, const QByteArray& imageData) const
{
    if (action != CaptureOverlayAction::copy && action != CaptureOverlayAction::saveFile)
        return imageData;
    const ScreenshotExportOptions options = m_collaborators.exportOptions();
    if (options.isIdentity())
        return imageData;
    try {
        return ScreenshotAnnotationRenderer::pngData(imageData, options);
    } catch (...) {
        throw failed(describe(std::current_exception()));
    }
}

std::optional<CapturedScreenshot> ScreenCaptureTool::applying(
    CaptureOverlayAction action, std::optional<CapturedScreenshot> captured) const
{
    if (!captured)
        return std::nullopt;
    if (captured->imageData)
        captured->imageData = applyingExportOptionsIfNeeded(action, *captured->imageData);
    captured->result.action = action;
    return captured;
}

CapturedScreenshot ScreenCaptureTool::captureFullScreenRaw(
    const std::optional<CaptureDisplaySnapshotSet>& displaySnapshots, std::optional<qint64> displayNumber)
{
    checkScreenAccess();
    const CaptureDisplaySnapshotSet set
        = displaySnapshots ? *displaySnapshots : freeze(screenReadFailedPrefix);
    if (set.snapshots.isEmpty())
        throw failed(screenReadFailedPrefix + QStringLiteral("No display is available for capture."));
    const CaptureDisplaySnapshot* chosen = nullptr;
    for (const qint64 wanted : { displayNumber.value_or(1), qint64(1) }) {
        for (const CaptureDisplaySnapshot& snapshot : set.snapshots) {
            if (!chosen && snapshot.displayNumber == wanted)
                chosen = &snapshot;
        }
    }
    if (!chosen)
        chosen = &set.snapshots.first();
    return copied(std::nullopt, pngData(chosen->image));
}

CapturedScreenshot ScreenCaptureTool::captureRegionRaw(const ScreenCaptureRegion& region)
{
    checkScreenAccess();
    const CaptureDisplaySnapshotSet set = freeze(regionReadFailedPrefix);
    const std::optional<ScreenCaptureRegion> resolved = resolvedRegion(region, set);
    if (!resolved)
        throw ActionRegistryError(Case::screenCaptureRegionUnavailable);
    return captureFrozenRegion(*resolved, set, std::nullopt);
}

CapturedScreenshot ScreenCaptureTool::captureFrozenRegion(const ScreenCaptureRegion& region,
    const CaptureDisplaySnapshotSet& displaySnapshots,
    const std::optional<ScreenshotAnnotationDocument>& annotations)
{
    const std::optional<ScreenCaptureRegion> resolved = displaySnapshots.resolvedRegion(region);
    std::optional<QByteArray> bytes = resolved ? displaySnapshots.pngData(*resolved) : std::nullopt;
    if (!bytes)
        throw failed(QStringLiteral("The selected region could not be cropped from the frozen display."));
    if (annotations && !annotations->elements.isEmpty())
        bytes = ScreenshotAnnotationRenderer::pngData(*bytes, *annotations, ScreenshotExportOptions::none());
    return copied(resolved, *bytes);
}

std::optional<ScreenCaptureRegion> ScreenCaptureTool::resolvedRegion(
    const ScreenCaptureRegion& region, const CaptureDisplaySnapshotSet& displaySnapshots)
{
    if (region.displayUUID) {
        const CaptureDisplaySnapshot* match = nullptr;
        for (const CaptureDisplaySnapshot& snapshot : displaySnapshots.snapshots) {
            if (snapshot.displayUUID != region.displayUUID)
                continue;
            if (match)
                return std::nullopt;
            match = &snapshot;
        }
        if (!match || !region.displayID)
            return std::nullopt;
        ScreenCaptureRegion resolved = region;
        resolved.displayID = match->displayNumber;
        return resolved;
    }
    if (region.displayID)
        return region;
    return displaySnapshots.displayScopedRegion(region);
}

CapturedScreenshot ScreenCaptureTool::captureWindow(
    const CaptureOverlayWindowCandidate& candidate, const std::optional<CaptureDisplaySnapshotSet>& frozen)
{
    try {
        const std::optional<QImage> image = m_collaborators.windowImageProvider(candidate.windowID);
        if (image && candidate.captureRegion) {
            if (const std::optional<QImage> composite = WindowComposite::composite(*image)) {
                if (const std::optional<QByteArray> bytes = PngEncoding::encode(*composite))
                    return copied(candidate.captureRegion, *bytes);
            }
        }
        if (image)
            return copied(candidate.captureRegion, pngData(*image));
        if (!candidate.captureRegion)
            throw ActionRegistryError::withReason(
                Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured);
        if (frozen) {
            if (const std::optional<ScreenCaptureRegion> placed
                = frozen->displayScopedRegion(*candidate.captureRegion))
                return captureFrozenRegion(*placed, *frozen, std::nullopt);
        }
        return captureRegionRaw(*candidate.captureRegion);
    } catch (...) {
        rethrowWrapped(std::current_exception(), screenReadFailedPrefix);
    }
}

QByteArray ScreenCaptureTool::pngData(const QImage& image)
{
    const std::optional<QByteArray> bytes = PngEncoding::encode(image);
    if (!bytes)
        throw failed(QStringLiteral("The captured image could not be encoded."));
    return *bytes;
}

} // namespace quorvel

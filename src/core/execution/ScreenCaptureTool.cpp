/*
 * Makes PNG screenshots from a finished selection and the displays frozen for it. select() only
 * creates the session that gathers the selection on the main thread; render() does the picture
 * work afterwards from the values it is given, asking the outside only for a window's own picture.
 * render() chooses a path by the kind of selection, and a window without a picture falls back to
 * the same frozen crop that regions use. Shape and annotations are applied on the region path,
 * while export options and the final action are applied once, at the end of render().
 */
#include "core/execution/ScreenCaptureTool.h"

#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/PngEncoding.h"
#include "core/capture/ScreenCaptureShapeRenderer.h"
#include "core/capture/WindowComposite.h"
#include "core/capture/WindowImageProviderError.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/ScreenCaptureErrors.h"
#include "core/execution/ScreenCaptureSession.h"

namespace quorvel {
namespace {

using Case = ActionRegistryError::Case;
using ScreenCaptureErrors::describe;
using ScreenCaptureErrors::failed;

// The action starts as copy. render() replaces it with the selection's own, while direct callers
// of the static functions keep it.
CapturedScreenshot copiedShot(std::optional<ScreenCaptureRegion> region, QByteArray imageData)
{
    return { ScreenCaptureResult { std::move(region), CaptureOverlayAction::copy, std::nullopt },
        std::move(imageData) };
}

// The part of a window's own picture the screen showed; the whole picture when it all showed.
QImage shownPartOf(const QImage& image, const std::optional<QRectF>& part)
{
    if (!part)
        return image;
    // `part` is in fractions of the picture and is rounded outward, so pixels shown in part are
    // kept. For a picture 101 wide, x 0.25 and width 0.5 span 25.25 to 75.75, which becomes pixels
    // 25 up to 76, 51 wide. The intersection keeps rounding from reaching past the edge.
    const QRect pixels = QRectF(part->x() * image.width(), part->y() * image.height(),
        part->width() * image.width(), part->height() * image.height())
                             .toAlignedRect()
                             .intersected(image.rect());
    return pixels.isEmpty() ? image : image.copy(pixels);
}

} // namespace

// Fills each empty function once, so the code that calls them needs no checks; `diagnostics` may
// stay null and is checked where it is used. Both sides are held by shared pointers because
// sessions share them.
ScreenCaptureTool::ScreenCaptureTool(
    Collaborators collaborators, std::shared_ptr<ScreenCaptureContext> context)
    : m_collaborators(std::make_shared<Collaborators>(std::move(collaborators)))
    , m_context(context ? std::move(context) : std::make_shared<ScreenCaptureContext>())
{
    Collaborators& c = *m_collaborators;
    if (!c.windowCandidates)
        c.windowCandidates = [] { return QList<CaptureOverlayWindowCandidate>(); };
    // Throws instead of returning an empty set, so a capture fails at the freeze with a clear
    // error.
    if (!c.captureSnapshots)
        c.captureSnapshots = []() -> CaptureDisplaySnapshotSet {
            throw CaptureDisplaySnapshotError(CaptureDisplaySnapshotError::Case::screenCaptureUnavailable);
        };
    if (!c.windowImageProvider)
        c.windowImageProvider = [](quint32) { return std::optional<QImage>(); };
    if (!c.screenAccessGranted)
        c.screenAccessGranted = [] { return true; };
}

std::unique_ptr<ScreenCaptureSelection> ScreenCaptureTool::select(const ScreenCaptureRequest& request)
{
    // The session shares ownership of both sides and copies the request, so it can outlive this
    // tool.
    return std::make_unique<ScreenCaptureSession>(m_collaborators, m_context, request);
}

CapturedScreenshot ScreenCaptureTool::render(const ScreenCaptureSelected& selected) const
{
    const CaptureOverlaySelection& selection = selected.selection;
    const CaptureDisplaySnapshotSet& frozen = selected.displaySnapshots;
    CapturedScreenshot shot;
    // The kind decides which optional field is read: a window selection must carry `window`, a
    // region selection `region`.
    switch (selection.kind) {
    case CaptureOverlaySelection::Kind::window:
        shot = captureWindow(*selection.window, frozen);
        break;
    case CaptureOverlaySelection::Kind::region:
        shot = capturedRegionSelection(selection, frozen);
        break;
    case CaptureOverlaySelection::Kind::fullScreen:
        // The display the review ran on, not always the main one.
        shot = captureFullScreenRaw(frozen, selection.displayID);
        break;
    case CaptureOverlaySelection::Kind::pickedColor:
        // Returns early because there is no picture to finish, so the action stays copy whatever
        // the selection says.
        return CapturedScreenshot {
            ScreenCaptureResult { std::nullopt, CaptureOverlayAction::copy, selection.colorHex }, std::nullopt
        };
    case CaptureOverlaySelection::Kind::delayed:
        // The session answers a delay with a new countdown and does not pass it on, so this is
        // reached only by a selection built elsewhere.
        throw failed(QStringLiteral("A delay is no selection."));
    }
    if (shot.imageData) {
        QByteArray exported
            = applyingExportOptionsIfNeeded(selection.action, selected.exportOptions, *shot.imageData);
        // The untouched bytes are kept beside the finished ones only when the export changed
        // something. The exchange moves the old picture to plainImageData and puts the new one in
        // imageData.
        if (exported != *shot.imageData)
            shot.plainImageData = std::exchange(shot.imageData, std::move(exported));
    }
    shot.result.action = selection.action;
    return shot;
}

CapturedScreenshot ScreenCaptureTool::capturedRegionSelection(
    const CaptureOverlaySelection& selection, const CaptureDisplaySnapshotSet& displaySnapshots) const
{
    const ScreenCaptureRegion& region = *selection.region;
    CapturedScreenshot shot;
    // A region that names its display can use the selection's exact device pixels. One without a
    // display is placed on the frozen set first and cropped by its points alone.
    if (region.displayID) {
        shot = captureFrozenRegion(region, displaySnapshots, selection.annotations, selection.devicePixels);
    } else if (const std::optional<ScreenCaptureRegion> resolved = resolvedRegion(region, displaySnapshots)) {
        shot = captureFrozenRegion(*resolved, displaySnapshots, selection.annotations);
    } else {
        throw ActionRegistryError(Case::screenCaptureRegionUnavailable);
    }
    // Comes after captureFrozenRegion has drawn the annotations, so the shape applies to them as
    // well.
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
    return shot;
}

QByteArray ScreenCaptureTool::applyingExportOptionsIfNeeded(
    CaptureOverlayAction action, const ScreenshotExportOptions& options, const QByteArray& imageData)
{
    // Any action other than copy and save gets its bytes back unchanged.
    if (action != CaptureOverlayAction::copy && action != CaptureOverlayAction::saveFile)
        return imageData;
    // Skipping the renderer also avoids encoding again, which could change the bytes and make
    // render() keep a needless plain copy.
    if (options.isIdentity())
        return imageData;
    try {
        return ScreenshotAnnotationRenderer::pngData(imageData, options);
    } catch (...) {
        throw failed(describe(std::current_exception()));
    }
}

CapturedScreenshot ScreenCaptureTool::captureFullScreenRaw(
    const CaptureDisplaySnapshotSet& displaySnapshots, std::optional<qint64> displayNumber)
{
    if (displaySnapshots.snapshots.isEmpty())
        throw failed(screenReadFailedPrefix + QStringLiteral("No display is available for capture."));
    const CaptureDisplaySnapshot* chosen = nullptr;
    // Tries the wanted number, then display 1; `!chosen` keeps the second pass from replacing a
    // hit of the first. With displays 1 and 2, asking for 3 gives 1. With displays 2 and 3, asking
    // for 5 finds neither, and the first in the list is taken below.
    for (const qint64 wanted : { displayNumber.value_or(1), qint64(1) }) {
        for (const CaptureDisplaySnapshot& snapshot : displaySnapshots.snapshots) {
            if (!chosen && snapshot.displayNumber == wanted)
                chosen = &snapshot;
        }
    }
    if (!chosen)
        chosen = &displaySnapshots.snapshots.first();
    return copiedShot(std::nullopt, pngData(chosen->image));
}

CapturedScreenshot ScreenCaptureTool::captureFrozenRegion(const ScreenCaptureRegion& region,
    const CaptureDisplaySnapshotSet& displaySnapshots,
    const std::optional<ScreenshotAnnotationDocument>& annotations, const std::optional<QRect>& devicePixels)
{
    // A region that cannot be resolved and a crop that fails both leave `bytes` empty and end in
    // the same error.
    const std::optional<ScreenCaptureRegion> resolved = displaySnapshots.resolvedRegion(region);
    std::optional<QByteArray> bytes
        = resolved ? displaySnapshots.pngData(*resolved, devicePixels) : std::nullopt;
    if (!bytes)
        throw failed(QStringLiteral("The selected region could not be cropped from the frozen display."));
    // Drawn without export options, because render() applies those at the end and they would
    // otherwise take effect twice.
    if (annotations && !annotations->elements.isEmpty())
        bytes = ScreenshotAnnotationRenderer::pngData(*bytes, *annotations, ScreenshotExportOptions::none());
    return copiedShot(resolved, *bytes);
}

// Ties a region to a display of this frozen set. A UUID outranks the number, since numbers can
// change between freezes: a region stored for display 2 whose UUID now belongs to display 1 comes
// back with 1.
std::optional<ScreenCaptureRegion> ScreenCaptureTool::resolvedRegion(
    const ScreenCaptureRegion& region, const CaptureDisplaySnapshotSet& displaySnapshots)
{
    if (region.displayUUID) {
        const CaptureDisplaySnapshot* match = nullptr;
        for (const CaptureDisplaySnapshot& snapshot : displaySnapshots.snapshots) {
            if (snapshot.displayUUID != region.displayUUID)
                continue;
            // Two displays with the same UUID cannot be told apart, so no guess is made.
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
    // Without a UUID the number is taken as it stands, not compared with the set;
    // captureFrozenRegion resolves the region against the set before cropping.
    if (region.displayID)
        return region;
    return displaySnapshots.displayScopedRegion(region);
}

// Tries sources from best to plainest: the window's picture on a composed backing, that picture
// alone, a crop from one frozen display, then a picture joined from several. Each later step runs
// only when the earlier ones gave nothing; an exception ends the search.
CapturedScreenshot ScreenCaptureTool::captureWindow(
    const CaptureOverlayWindowCandidate& candidate, const CaptureDisplaySnapshotSet& frozen) const
{
    try {
        std::optional<QImage> image = m_collaborators->windowImageProvider(candidate.windowID);
        if (image)
            image = shownPartOf(*image, candidate.shownPart);
        if (image && candidate.captureRegion) {
            // Failing to compose or to encode the composite is no error here: control falls
            // through to the bare window picture.
            if (const std::optional<QImage> composite = WindowComposite::composite(*image)) {
                if (const std::optional<QByteArray> bytes = PngEncoding::encode(*composite))
                    return copiedShot(candidate.captureRegion, *bytes);
            }
        }
        if (image)
            return copiedShot(candidate.captureRegion, pngData(*image));
        // With neither a picture nor a rectangle there is nothing to crop, so the frozen set
        // cannot help.
        if (!candidate.captureRegion)
            throw ActionRegistryError::withReason(
                Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured);
        if (const std::optional<ScreenCaptureRegion> placed
            = frozen.displayScopedRegion(*candidate.captureRegion))
            return captureFrozenRegion(*placed, frozen, std::nullopt);
        // Across displays: every part of it they showed, in one picture.
        const std::optional<QImage> parts = frozen.composedImage(*candidate.captureRegion);
        // The window's rectangle lies on no display now (they changed since it was listed).
        if (!parts)
            throw WindowImageProviderError(WindowImageProviderError::Case::contentUnavailable);
        return copiedShot(candidate.captureRegion, pngData(*parts));
    } catch (...) {
        // Registry errors thrown above, such as a failed encoding, keep their own text; the
        // provider's errors gain the prefix. This call never returns, so no value is needed after
        // it.
        ScreenCaptureErrors::rethrowWrapped(std::current_exception(), screenReadFailedPrefix);
    }
}

// Turns a failed encoding into an exception, so callers never have to handle missing bytes.
QByteArray ScreenCaptureTool::pngData(const QImage& image)
{
    const std::optional<QByteArray> bytes = PngEncoding::encode(image);
    if (!bytes)
        throw failed(QStringLiteral("The captured image could not be encoded."));
    return *bytes;
}

} // namespace quorvel

/*
 * Answers questions about regions from the frozen displays alone. Display-scoped regions are
 * matched to a display by snapshot and turned into pixels by pixelRect, while global ones are
 * first placed by globalRect on the desktop that all frames span. displayScopedRegion turns a
 * global region into a scoped one when a single display holds it, and composedImage paints one
 * together from every display it touches. Global points have y up, whereas scoped regions count y
 * down from the display's top edge.
 */
#include "core/capture/CaptureDisplaySnapshotSet.h"

#include <algorithm>
#include <cmath>

#include "core/capture/DesktopUnion.h"
#include "core/capture/PngEncoding.h"
#include "core/capture/PointRounding.h"

#include <QPainter>

namespace quorvel {

// With a UUID the loop runs on after a match, because a second display with the same UUID makes
// the answer ambiguous and gives null. Without one, the first display with the number wins.
const CaptureDisplaySnapshot* CaptureDisplaySnapshotSet::snapshot(const ScreenCaptureRegion& region) const
{
    if (!region.displayID)
        return nullptr;
    const CaptureDisplaySnapshot* found = nullptr;
    for (const CaptureDisplaySnapshot& candidate : snapshots) {
        if (!region.displayUUID) {
            if (candidate.displayNumber == *region.displayID)
                return &candidate;
            continue;
        }
        if (candidate.displayUUID != region.displayUUID)
            continue;
        if (found)
            return nullptr;
        found = &candidate;
    }
    return found;
}

const CaptureDisplaySnapshot* CaptureDisplaySnapshotSet::snapshot(quint32 directDisplayID) const
{
    for (const CaptureDisplaySnapshot& candidate : snapshots) {
        if (candidate.directDisplayID == directDisplayID)
            return &candidate;
    }
    return nullptr;
}

std::optional<ScreenCaptureRegion> CaptureDisplaySnapshotSet::resolvedRegion(
    const ScreenCaptureRegion& region) const
{
    const CaptureDisplaySnapshot* found = snapshot(region);
    if (!found || !found->pixelRect(region))
        return std::nullopt;
    ScreenCaptureRegion resolved = region;
    // A region matched by UUID can carry another display number, which is replaced here. One
    // matched by number gains the display's UUID if there is one.
    resolved.displayID = found->displayNumber;
    if (found->displayUUID)
        resolved.displayUUID = found->displayUUID;
    return resolved;
}

std::optional<QByteArray> CaptureDisplaySnapshotSet::pngData(
    const ScreenCaptureRegion& region, const std::optional<QRect>& devicePixels) const
{
    const CaptureDisplaySnapshot* found = snapshot(region);
    std::optional<QRect> pixels = found ? found->pixelRect(region) : std::nullopt;
    // The caller's exact pixels replace the computed ones only when they are not empty and lie
    // wholly on the image. The region itself still has to map to pixels, since that is tested
    // first.
    if (pixels && devicePixels && !devicePixels->isEmpty() && found->image.rect().contains(*devicePixels))
        pixels = devicePixels;
    if (!pixels)
        return std::nullopt;
    return PngEncoding::encode(PngEncoding::view(found->image, *pixels));
}

std::optional<ScreenSelectionRect> CaptureDisplaySnapshotSet::globalRect(
    const ScreenCaptureRegion& globalRegion) const
{
    // The sums serve only to detect overflow; their value is not used.
    qint64 sum = 0;
    if (__builtin_add_overflow(globalRegion.x, globalRegion.width, &sum)
        || __builtin_add_overflow(globalRegion.y, globalRegion.height, &sum))
        return std::nullopt;
    QList<ScreenSelectionRect> frames;
    for (const CaptureDisplaySnapshot& candidate : snapshots)
        frames.append(candidate.frame);
    const std::optional<ScreenSelectionRect> desktop = DesktopUnion::of(frames);
    if (!desktop)
        return std::nullopt;
    return DesktopUnion::appKitRect(globalRegion, *desktop);
}

std::optional<ScreenCaptureRegion> CaptureDisplaySnapshotSet::displayScopedRegion(
    const ScreenCaptureRegion& globalRegion) const
{
    const std::optional<ScreenSelectionRect> placed = globalRect(globalRegion);
    if (!placed)
        return std::nullopt;
    const ScreenSelectionRect rect = *placed;
    for (const CaptureDisplaySnapshot& candidate : snapshots) {
        if (!DesktopUnion::contains(candidate.frame, rect))
            continue;
        const ScreenSelectionRect frame = candidate.frame.normalized();
        // The vertical axis flips here: with a frame from y 0 to 900 and a rect from 700 to 800,
        // the scoped y is 900 - 800 = 100.
        return ScreenCaptureRegion { roundedWhole<qint64>(rect.x - frame.x),
            roundedWhole<qint64>(frame.maxY() - rect.maxY()), std::max<qint64>(1, globalRegion.width),
            std::max<qint64>(1, globalRegion.height), candidate.displayNumber, candidate.displayUUID };
    }
    return std::nullopt;
}

std::optional<QImage> CaptureDisplaySnapshotSet::composedImage(const ScreenCaptureRegion& globalRegion) const
{
    const std::optional<ScreenSelectionRect> placed = globalRect(globalRegion);
    if (!placed)
        return std::nullopt;
    const ScreenSelectionRect wanted = *placed;
    // Each display's part of the region, in its own pixels and in global points.
    QList<std::pair<const CaptureDisplaySnapshot*, ScreenSelectionRect>> parts;
    double scale = 0;
    for (const CaptureDisplaySnapshot& candidate : snapshots) {
        const ScreenSelectionRect frame = candidate.frame.normalized();
        const double left = std::max(wanted.x, frame.x);
        const double bottom = std::max(wanted.y, frame.y);
        const double right = std::min(wanted.maxX(), frame.maxX());
        const double top = std::min(wanted.maxY(), frame.maxY());
        // An overlap thinner than one point is dropped, and the width test protects the division
        // below.
        if (right - left < 1 || top - bottom < 1 || frame.width <= 0)
            continue;
        parts.append({ &candidate, ScreenSelectionRect { left, bottom, right - left, top - bottom } });
        // The display with the most pixels per point sets the scale: a 300 by 100 region across
        // displays of scale 1 and 2 becomes an image of 600 by 200, with the coarser part
        // enlarged.
        scale = std::max(scale, candidate.image.width() / frame.width);
    }
    if (parts.isEmpty())
        return std::nullopt;
    QImage image(int(std::ceil(wanted.width * scale)), int(std::ceil(wanted.height * scale)),
        QImage::Format_ARGB32_Premultiplied);
    // Gaps between displays, and parts skipped below, stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto& [snapshot, part] : parts) {
        const ScreenSelectionRect frame = snapshot->frame.normalized();
        const ScreenCaptureRegion local { roundedWhole<qint64>(part.x - frame.x),
            roundedWhole<qint64>(frame.maxY() - part.maxY()),
            std::max<qint64>(1, roundedWhole<qint64>(part.width)),
            std::max<qint64>(1, roundedWhole<qint64>(part.height)), snapshot->displayNumber,
            snapshot->displayUUID };
        const std::optional<QRect> pixels = snapshot->pixelRect(local);
        if (!pixels)
            continue;
        // The converted copy is opaque: a frozen picture's unused alpha byte, which the painter
        // would carry over as it is, can say transparent.
        painter.drawImage(QRectF((part.x - wanted.x) * scale, (wanted.maxY() - part.maxY()) * scale,
                              part.width * scale, part.height * scale),
            PngEncoding::view(snapshot->image, *pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // The return value is built from image before painter goes out of scope, so painting has to
    // end first.
    painter.end();
    return image;
}

// Entries stand in the order of the given frames. With no snapshots each entry is empty, but once
// there are some, a single frame without a match makes the whole result empty. Frames match when
// each value differs by less than half a point, so widths of 1440 and 1440.3 agree.
std::optional<QList<std::optional<CaptureDisplaySnapshot>>> CaptureDisplaySnapshotSet::pairedWith(
    const QList<ScreenSelectionRect>& frames) const
{
    const auto sameFrame = [](const ScreenSelectionRect& a, const ScreenSelectionRect& b) {
        return std::fabs(a.x - b.x) < 0.5 && std::fabs(a.y - b.y) < 0.5 && std::fabs(a.width - b.width) < 0.5
            && std::fabs(a.height - b.height) < 0.5;
    };
    QList<std::optional<CaptureDisplaySnapshot>> paired;
    for (const ScreenSelectionRect& frame : frames) {
        if (snapshots.isEmpty()) {
            paired.append(std::nullopt);
            continue;
        }
        const auto found = std::find_if(snapshots.cbegin(), snapshots.cend(),
            [&](const CaptureDisplaySnapshot& snapshot) { return sameFrame(snapshot.frame, frame); });
        if (found == snapshots.cend())
            return std::nullopt;
        paired.append(*found);
    }
    return paired;
}

} // namespace quorvel

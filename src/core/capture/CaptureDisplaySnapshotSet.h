#pragma once

#include "core/capture/CaptureDisplaySnapshot.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

namespace quorvel {

// Every display frozen at one moment, in screen order. Immutable once made; safe to read from
// any thread.
struct CaptureDisplaySnapshotSet {
    QList<CaptureDisplaySnapshot> snapshots;

    // By UUID (exactly one match, and the region must carry a display number too), else by
    // display number.
    const CaptureDisplaySnapshot* snapshot(const ScreenCaptureRegion& region) const;
    // The snapshot whose window-server display id is `directDisplayID`.
    const CaptureDisplaySnapshot* snapshot(quint32 directDisplayID) const;
    // The region with its display number and UUID made explicit, when it can be cropped.
    std::optional<ScreenCaptureRegion> resolvedRegion(const ScreenCaptureRegion& region) const;
    // The region cropped from the frozen picture (no pixel copy) and encoded as PNG.
    // `devicePixels`, when they lie on the region's display picture, are cropped instead of the
    // pixels the region's whole points cover.
    std::optional<QByteArray> pngData(
        const ScreenCaptureRegion& region, const std::optional<QRect>& devicePixels = std::nullopt) const;
    // A global top-left region placed on the first display that holds it entirely, as that
    // display's region; nothing when it overflows, straddles displays or lies on none.
    std::optional<ScreenCaptureRegion> displayScopedRegion(const ScreenCaptureRegion& globalRegion) const;
    // A global top-left region as the displays showed it, in one picture across every display
    // that holds a part of it, at the finest of their scales; what no display shows is left
    // transparent. Nothing when no display shows any of it.
    std::optional<QImage> composedImage(const ScreenCaptureRegion& globalRegion) const;
    // A global top-left region in global points (y up) over the union of the display frames;
    // nothing when it overflows or there are none.
    std::optional<ScreenSelectionRect> globalRect(const ScreenCaptureRegion& globalRegion) const;
    // Each display frame's snapshot, in the frames' order; nothing when a frame has none (a
    // display attached after the freeze), so a set frozen earlier can be told stale before it
    // is shown. An empty set pairs every frame with nothing: the live screen.
    std::optional<QList<std::optional<CaptureDisplaySnapshot>>> pairedWith(
        const QList<ScreenSelectionRect>& frames) const;
};

} // namespace quorvel

#include "core/capture/CaptureOverlayWindowHitTester.h"

#include <algorithm>

namespace quorvel {

QList<CaptureOverlayWindowCandidate> CaptureOverlayWindowHitTester::sorted(
    QList<CaptureOverlayWindowCandidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), &CaptureOverlayWindowCandidate::isBefore);
    return candidates;
}

std::optional<CaptureOverlayWindowCandidate> CaptureOverlayWindowHitTester::topmostWindow(
    ScreenSelectionPoint point, const QList<CaptureOverlayWindowCandidate>& candidates)
{
    // The front-most containing candidate in candidate order, found without sorting a copy:
    // the pointer moves at up to 240 Hz over lists of a few dozen windows.
    const CaptureOverlayWindowCandidate* best = nullptr;
    for (const CaptureOverlayWindowCandidate& candidate : candidates) {
        if (!candidate.frame.contains(point.x, point.y))
            continue;
        if (!best || CaptureOverlayWindowCandidate::isBefore(candidate, *best))
            best = &candidate;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace quorvel

/*
 * Picks the remembered regions that fit a display and steps through them by index, wrapping at
 * both ends. The caller keeps the recalled index and passes it back in.
 */
#include "core/capture/CaptureOverlayRegionRecall.h"

namespace quorvel {

bool CaptureOverlayRegionRecall::belongs(
    const ScreenCaptureRegion& region, const ScreenCaptureDisplay& display)
{
    // A UUID settles the matter alone: on a mismatch the display number is not tried.
    if (region.displayUUID)
        return display.displayUUID == region.displayUUID;
    if (region.displayID)
        return display.captureDisplayID == region.displayID;
    return true;
}

QList<qsizetype> CaptureOverlayRegionRecall::candidates(
    const QList<ScreenCaptureRegion>& recentRegions, const ScreenCaptureDisplay& display)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < recentRegions.size(); ++i) {
        if (belongs(recentRegions.at(i), display))
            found.append(i);
    }
    return found;
}

std::optional<qsizetype> CaptureOverlayRegionRecall::next(
    const QList<qsizetype>& candidates, const std::optional<qsizetype>& recalledIndex, bool older)
{
    const qsizetype n = candidates.size();
    if (n == 0)
        return std::nullopt;
    const qsizetype q = recalledIndex ? candidates.indexOf(*recalledIndex) : -1;
    // No recall, or an index not in this list, has no place to step from.
    if (q < 0)
        return candidates.at(older ? 0 : n - 1);
    // Adding n keeps the remainder from going negative: with 3 candidates, a newer step from place
    // 0 gives 2.
    return candidates.at(older ? (q + 1) % n : (q - 1 + n) % n);
}

std::optional<int> CaptureOverlayRegionRecall::position(
    const QList<qsizetype>& candidates, const std::optional<qsizetype>& recalledIndex)
{
    const qsizetype q = recalledIndex ? candidates.indexOf(*recalledIndex) : -1;
    return q < 0 ? std::nullopt : std::optional<int>(int(q) + 1);
}

} // namespace quorvel

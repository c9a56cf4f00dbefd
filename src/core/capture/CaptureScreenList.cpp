/*
 * Translates between a screen's list index, its display number and its UUID, and picks the screen
 * a capture region belongs to. displayNumber and screenForDisplayNumber undo each other for listed
 * screens, so they must change together. screenFor matches by overlap through DesktopUnion only
 * when the region has neither a UUID nor a number.
 */
#include "core/capture/CaptureScreenList.h"

#include "core/capture/DesktopUnion.h"

namespace quorvel {

qint64 CaptureScreenList::displayNumber(qsizetype screen) const
{
    if (screen < 0 || screen >= screens.size())
        return 1;
    if (main && *main == screen)
        return 1;
    const bool afterMain = main && *main >= 0 && *main < screen;
    // With main at index 1, index 0 becomes 2 and index 2 becomes 2 - 1 + 2 = 3.
    return screen - (afterMain ? 1 : 0) + 2;
}

std::optional<qsizetype> CaptureScreenList::screenForDisplayNumber(qint64 number) const
{
    const bool hasMain = main && *main >= 0 && *main < screens.size();
    if (number == 1)
        return hasMain ? main : std::nullopt;
    const qint64 position = number - 2;
    const qint64 others = screens.size() - (hasMain ? 1 : 0);
    if (position < 0 || position >= others)
        return std::nullopt;
    // Steps over main's slot: with main at 1, number 3 is position 1, and since 1 <= 1 it moves on
    // to index 2.
    return qsizetype(position) + (hasMain && *main <= position ? 1 : 0);
}

std::optional<qsizetype> CaptureScreenList::screenForDisplayUUID(const QString& uuid) const
{
    std::optional<qsizetype> found;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        // An absent UUID compares unequal to any string, so such a screen is skipped.
        if (screens.at(i).displayUUID != uuid)
            continue;
        if (found)
            return std::nullopt;
        found = i;
    }
    return found;
}

std::optional<qsizetype> CaptureScreenList::screenFor(const ScreenCaptureRegion& region) const
{
    if (region.displayUUID)
        return screenForDisplayUUID(*region.displayUUID);
    if (region.displayID)
        return screenForDisplayNumber(*region.displayID);
    QList<ScreenSelectionRect> frames;
    for (const Screen& screen : screens)
        frames.append(screen.frame);
    const std::optional<ScreenSelectionRect> desktop = DesktopUnion::of(frames);
    if (!desktop)
        return std::nullopt;
    const ScreenSelectionRect rect = DesktopUnion::appKitRect(region, *desktop);
    std::optional<qsizetype> best;
    // Starting at 0 with a strict comparison leaves the result empty when the region merely
    // touches a screen or misses them all.
    double bestArea = 0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const double area = DesktopUnion::intersectionArea(frames.at(i), rect);
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

} // namespace quorvel

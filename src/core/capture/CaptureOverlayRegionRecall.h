#pragma once

#include "core/capture/ScreenCaptureDisplay.h"
#include "core/capture/ScreenCaptureRegion.h"

#include <QList>

#include <optional>

namespace quorvel {

// Walking the remembered regions of one display with Ctrl-Left (older) and Ctrl-Right (newer).
namespace CaptureOverlayRegionRecall {

// By UUID when the region has one, else by display number; a region with neither belongs to
// every display.
bool belongs(const ScreenCaptureRegion& region, const ScreenCaptureDisplay& display);

// The indices into `recentRegions` (most recent first) of the regions of `display`, in order.
QList<qsizetype> candidates(
    const QList<ScreenCaptureRegion>& recentRegions, const ScreenCaptureDisplay& display);

// The index to show next, wrapping both ways; from no recall (or one of another display) the
// first older step shows the most recent, the first newer one the oldest. Absent without
// candidates.
std::optional<qsizetype> next(
    const QList<qsizetype>& candidates, const std::optional<qsizetype>& recalledIndex, bool older);

// The 1-based place of the recalled index among the candidates, absent when it is none of them.
std::optional<int> position(
    const QList<qsizetype>& candidates, const std::optional<qsizetype>& recalledIndex);

} // namespace CaptureOverlayRegionRecall

} // namespace quorvel

#pragma once

#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QList>

#include <optional>

namespace quorvel {

// Global top-left regions are measured from the top-left corner of the union of all display
// frames; these helpers are the one reading of that convention.
namespace DesktopUnion {

// Nothing for no frames or an empty union.
std::optional<ScreenSelectionRect> of(const QList<ScreenSelectionRect>& frames);
// The region (global top-left points, y down) as a rectangle in global points, y up.
ScreenSelectionRect appKitRect(const ScreenCaptureRegion& region, const ScreenSelectionRect& desktop);
double intersectionArea(const ScreenSelectionRect& a, const ScreenSelectionRect& b);
// Every edge of `inner` on or inside `outer`.
bool contains(const ScreenSelectionRect& outer, const ScreenSelectionRect& inner);

} // namespace DesktopUnion

} // namespace quorvel

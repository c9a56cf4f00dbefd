#pragma once

#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/ScreenSelectionRect.h"

#include <array>

namespace quorvel {

namespace CaptureOverlayToolbar {

// The toolbar's actions in button order; the digit keys follow it.
constexpr std::array<CaptureOverlayAction, 7> actions = allCases<CaptureOverlayAction>();

// Centred above the selection when there is room, else below it, else over it at the top;
// always inside the bounds' margins and at least 1 point in each direction. View points, y up;
// only the toolbar size's width and height are read.
ScreenSelectionRect frame(const ScreenSelectionRect& selection, const ScreenSelectionRect& toolbarSize,
    const ScreenSelectionRect& bounds, double gap, double margin);

// `frame` unchanged unless it overlaps `obstacle` (the dimension editor at the top); then moved
// down to the selection's lower edge inside the bounds' margin, so both stay readable.
ScreenSelectionRect frameClearOf(const ScreenSelectionRect& frame, const ScreenSelectionRect& obstacle,
    const ScreenSelectionRect& selection, const ScreenSelectionRect& bounds, double margin);

} // namespace CaptureOverlayToolbar

} // namespace quorvel

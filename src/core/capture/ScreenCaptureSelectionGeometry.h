#pragma once

#include "core/capture/ScreenCaptureAspectLock.h"
#include "core/capture/ScreenCaptureDisplay.h"
#include "core/capture/ScreenSelectionPoint.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QRect>
#include <QSize>

#include <optional>

namespace quorvel {

// The arithmetic of dragging, constraining, nudging and sizing a selection, in points with y
// up. Pure functions that never fail: unusable drags give nothing, everything else is clamped
// into the bounds and up to the minimum size.
namespace ScreenCaptureSelectionGeometry {

// Absent while the drag is too small (a side equal to the minimum passes).
std::optional<ScreenSelectionRect> selectionRect(ScreenSelectionPoint start, ScreenSelectionPoint current,
    const ScreenSelectionRect& bounds, const std::optional<ScreenCaptureAspectLock>& aspectLock,
    double minimumPointSize);

ScreenSelectionRect adjusted(const ScreenSelectionRect& rect, double deltaX, double deltaY, double deltaWidth,
    double deltaHeight, const ScreenSelectionRect& bounds, double minimumPointSize);

// Keeps the origin unless the new size would leave the bounds.
ScreenSelectionRect resizedToPixelSize(const ScreenSelectionRect& rect, int pixelWidth, int pixelHeight,
    const ScreenCaptureDisplay& display, const ScreenSelectionRect& bounds, double minimumPointSize);

// Shrinks to the ratio around the origin; never grows.
ScreenSelectionRect resizedToAspectRatio(const ScreenSelectionRect& rect, int ratioWidth, int ratioHeight,
    const ScreenSelectionRect& bounds, double minimumPointSize);

// The pixel size shown in the dimension badge (a scale below 1 counts as 1).
QSize pixelSize(const ScreenSelectionRect& rect, const ScreenCaptureDisplay& display);

// The pixel rectangle of a view rectangle, origin top-left, made integral outward.
QRect cropPixelRect(const ScreenSelectionRect& viewRect, double boundsHeight, double scale);
// The device pixels a view rectangle selects, origin top-left, each edge on the nearest pixel
// boundary: at any scale exactly the pixels a selection drawn in device pixels covers, where
// whole points would move an edge off an odd pixel.
QRect selectedPixelRect(const ScreenSelectionRect& viewRect, double boundsHeight, double scale);

} // namespace ScreenCaptureSelectionGeometry

} // namespace quorvel

#pragma once

#include "core/capture/CaptureOverlayFrame.h"

#include <QRegion>

class QPainter;

namespace quorvel {

// Paints an overlay frame and tells which pixels a change between two frames touches, so a
// pointer move repaints only the edges of the selection and the badges, never the whole display.
namespace CaptureOverlayFramePainter {

constexpr double dimmingAlpha = 0.22;

// `frozen` under the overlay's dimming, for CaptureOverlayFrame::dimmed.
QImage dimmed(const QImage& frozen);

// The painter's clip is honoured: only clipped pixels are written.
void paint(QPainter& painter, const CaptureOverlayFrame& frame);
// Only `region`, one rectangle at a time: a clip of a few small rectangles costs their area,
// where one complex clip over a 4K display costs every scanline.
void paint(QPainter& painter, const CaptureOverlayFrame& frame, const QRegion& region);

// The pixels that differ between the two frames (a superset).
QRegion changed(const CaptureOverlayFrame& before, const CaptureOverlayFrame& after);

// Where the badges go, for tests and for the repaint region.
QRectF dimensionBadgeRect(const CaptureOverlayFrame& frame);
QRectF colorBadgeRect(const CaptureOverlayFrame& frame);

} // namespace CaptureOverlayFramePainter

} // namespace quorvel

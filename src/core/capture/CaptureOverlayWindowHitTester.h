#pragma once

#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenSelectionPoint.h"

#include <QList>

#include <optional>

namespace quorvel {

namespace CaptureOverlayWindowHitTester {

// The front-most candidate whose closed frame contains the point (global points).
std::optional<CaptureOverlayWindowCandidate> topmostWindow(
    ScreenSelectionPoint point, const QList<CaptureOverlayWindowCandidate>& candidates);

// The candidates in candidate order (stable).
QList<CaptureOverlayWindowCandidate> sorted(QList<CaptureOverlayWindowCandidate> candidates);

} // namespace CaptureOverlayWindowHitTester

} // namespace quorvel

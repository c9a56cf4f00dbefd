#pragma once

#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QRectF>

#include <optional>

namespace quorvel {

// A window the overlay offers to capture whole.
struct CaptureOverlayWindowCandidate {
    quint32 windowID = 0;
    ScreenSelectionRect frame; // global AppKit-style points, the pointer's space
    std::optional<ScreenCaptureRegion> captureRegion;
    qint64 zIndex = 0; // 0 is the frontmost window
    // The part of the window the screens show, as fractions of its width and height (top-left
    // origin), when the window runs past the desktop's edge: `frame` and `captureRegion` are that
    // part (across displays when it spans them), and the window's own picture is cut to it.
    // Absent: the whole window shows.
    std::optional<QRectF> shownPart;

    // Front-most first; equal stacking by the smaller window number.
    static bool isBefore(const CaptureOverlayWindowCandidate& a, const CaptureOverlayWindowCandidate& b)
    {
        return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.windowID < b.windowID;
    }

    friend bool operator==(const CaptureOverlayWindowCandidate&, const CaptureOverlayWindowCandidate&)
        = default;
};

} // namespace quorvel

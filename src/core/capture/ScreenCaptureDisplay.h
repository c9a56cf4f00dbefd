#pragma once

#include "core/capture/ScreenSelectionRect.h"

#include <QString>

#include <optional>

namespace quorvel {

// One display as the coordinate conversions see it, in AppKit-style global points (origin at
// the main display's lower-left corner, y up). ScreenCoordinateConverter builds these from Qt's
// screens.
struct ScreenCaptureDisplay {
    ScreenSelectionRect frame;
    ScreenSelectionRect desktopFrame; // the union of all screen frames
    double scale = 1; // pixels per point
    std::optional<qint64> captureDisplayID; // 1 = main display, then the others in screen order
    std::optional<QString> displayUUID;

    // An absent desktop frame is the display's own frame.
    static ScreenCaptureDisplay make(ScreenSelectionRect frame, double scale,
        std::optional<qint64> captureDisplayID = std::nullopt,
        std::optional<QString> displayUUID = std::nullopt,
        std::optional<ScreenSelectionRect> desktopFrame = std::nullopt)
    {
        return { frame, desktopFrame.value_or(frame), scale, captureDisplayID, std::move(displayUUID) };
    }

    friend bool operator==(const ScreenCaptureDisplay&, const ScreenCaptureDisplay&) = default;
};

} // namespace quorvel

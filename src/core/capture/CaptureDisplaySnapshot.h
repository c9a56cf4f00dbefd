#pragma once

#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace quorvel {

// One display as it looked when the capture began: its picture at native pixel size (first row
// at the top), its frame in global points (y up) and its three identities. Copies share the
// frozen pixels.
struct CaptureDisplaySnapshot {
    qint64 displayNumber = 1; // 1 = main display, then the others in screen order
    ScreenSelectionRect frame;
    QImage image;
    std::optional<QString> displayUUID;
    std::optional<quint32> directDisplayID; // the window server's own name for the display

    // Whether a region names this display: by its UUID when it carries one (and a display
    // number, whatever its value), else by its display number.
    bool owns(const ScreenCaptureRegion& region) const;
    // The image pixels a region covers, partly covered edge pixels included; nothing when the
    // region is another display's, empty, overflowing or not wholly on the image.
    std::optional<QRect> pixelRect(const ScreenCaptureRegion& region) const;
};

} // namespace quorvel

#pragma once

#include "core/capture/ScreenCaptureDisplay.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorvel {

// A capture rectangle in whole points, origin top-left, y down. With a display id it is
// relative to that display's frame; without one, x is global and y is measured from the top of
// the desktop. This is what is remembered, persisted and handed to screen recording.
struct ScreenCaptureRegion {
    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 1;
    qint64 height = 1;
    std::optional<qint64> displayID;
    std::optional<QString> displayUUID;

    // Raises width and height below 1 to 1; decoding keeps stored values as they are.
    static ScreenCaptureRegion make(qint64 x, qint64 y, qint64 width, qint64 height,
        std::optional<qint64> displayID = std::nullopt, std::optional<QString> displayUUID = std::nullopt);

    // "x,y,width,height".
    QString rectArgument() const;

    // Absent when either side of `selection` is below `minimumPointSize`.
    static std::optional<ScreenCaptureRegion> fromAppKitSelection(
        const ScreenSelectionRect& selection, const ScreenCaptureDisplay& display, double minimumPointSize);
    // The caller passes the display the region belongs to; only whether the region has a
    // display id decides between that display's frame and the desktop.
    ScreenSelectionRect appKitSelection(const ScreenCaptureDisplay& display) const;

    QJsonObject toJson() const;
    // The four integers required; "displayID" and "displayUUID" optional (null reads absent);
    // any member of the wrong type fails; other keys are ignored.
    static std::optional<ScreenCaptureRegion> fromJson(const QJsonValue& value);

    friend bool operator==(const ScreenCaptureRegion&, const ScreenCaptureRegion&) = default;
};

} // namespace quorvel

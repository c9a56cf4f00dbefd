/*
 * Converts selections between y-up global points and the whole-point, y-down regions that are
 * stored, and reads and writes those regions as JSON. Both conversion directions pick their
 * reference the same way: the display's frame when a display id is present, otherwise the desktop
 * frame with x left global. That shared choice lets a stored region be turned back into a
 * selection at the same place, so a change to one direction needs the matching change in the
 * other.
 */
#include "core/capture/ScreenCaptureRegion.h"

#include "core/capture/PointRounding.h"
#include "core/foundation/JsonFieldReader.h"

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

// Region coordinates are whole points.
qint64 wholePoints(double value)
{
    return roundedWhole<qint64>(value);
}

// Upper edge in y-up space; normalizing first makes it hold for rectangles with negative sides
// too.
double top(const ScreenSelectionRect& rect)
{
    const ScreenSelectionRect r = rect.normalized();
    return r.y + r.height;
}

} // namespace

ScreenCaptureRegion ScreenCaptureRegion::make(qint64 x, qint64 y, qint64 width, qint64 height,
    std::optional<qint64> displayID, std::optional<QString> displayUUID)
{
    return { x, y, std::max<qint64>(width, 1), std::max<qint64>(height, 1), displayID,
        std::move(displayUUID) };
}

QString ScreenCaptureRegion::rectArgument() const
{
    return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height);
}

std::optional<ScreenCaptureRegion> ScreenCaptureRegion::fromAppKitSelection(
    const ScreenSelectionRect& selection, const ScreenCaptureDisplay& display, double minimumPointSize)
{
    // Absolute values accept drags in any direction. The negated >= also rejects NaN, which a
    // plain < would let through.
    if (!(std::fabs(selection.width) >= minimumPointSize)
        || !(std::fabs(selection.height) >= minimumPointSize))
        return std::nullopt;
    const bool onDisplay = display.captureDisplayID.has_value();
    const ScreenSelectionRect& reference = onDisplay ? display.frame : display.desktopFrame;
    const double originX = onDisplay ? display.frame.normalized().x : 0;
    const ScreenSelectionRect r = selection.normalized();
    // On a display framed at (1440, 0) sized 1920 by 1080, a selection at (1540, 780) sized 200 by
    // 100 gives x = 1540 - 1440 = 100 and y = 1080 - 880 = 200. Without a display id the UUID is
    // dropped as well.
    return ScreenCaptureRegion { wholePoints(r.x - originX), wholePoints(top(reference) - top(selection)),
        std::max<qint64>(wholePoints(r.width), 1), std::max<qint64>(wholePoints(r.height), 1),
        display.captureDisplayID, onDisplay ? display.displayUUID : std::nullopt };
}

ScreenSelectionRect ScreenCaptureRegion::appKitSelection(const ScreenCaptureDisplay& display) const
{
    const bool onDisplay = displayID.has_value();
    const ScreenSelectionRect& reference = onDisplay ? display.frame : display.desktopFrame;
    const double originX = onDisplay ? display.frame.normalized().x : 0;
    // Reverses the example above: x = 1440 + 100 = 1540 and y = 1080 - (200 + 100) = 780, the
    // lower edge in y-up space.
    return { originX + double(x), top(reference) - double(y + height), double(width), double(height) };
}

QJsonObject ScreenCaptureRegion::toJson() const
{
    QJsonObject object { { "x", x }, { "y", y }, { "width", width }, { "height", height } };
    // Absent identifiers are left out of the object, and fromJson() reads a missing key back as
    // absent.
    if (displayID)
        object.insert("displayID", *displayID);
    if (displayUUID)
        object.insert("displayUUID", *displayUUID);
    return object;
}

std::optional<ScreenCaptureRegion> ScreenCaptureRegion::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    JsonFieldReader fields(object);
    ScreenCaptureRegion region;
    region.x = fields.requiredInteger("x");
    region.y = fields.requiredInteger("y");
    region.width = fields.requiredInteger("width");
    region.height = fields.requiredInteger("height");
    region.displayID = fields.integer("displayID");
    region.displayUUID = fields.text("displayUUID");
    // The reader collects errors across all the reads, so one check here covers the six fields;
    // the region must not be used before it.
    if (fields.failed())
        return std::nullopt;
    return region;
}

} // namespace quorvel

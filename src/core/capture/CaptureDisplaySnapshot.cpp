/*
 * Matches a region to a display and maps it from points to image pixels. pixelRect first asks
 * owns, then scales each axis by the ratio of image size to frame size.
 */
#include "core/capture/CaptureDisplaySnapshot.h"

#include <cmath>

namespace quorvel {

bool CaptureDisplaySnapshot::owns(const ScreenCaptureRegion& region) const
{
    if (!region.displayID)
        return false;
    if (region.displayUUID)
        return displayUUID && *displayUUID == *region.displayUUID;
    return *region.displayID == displayNumber;
}

std::optional<QRect> CaptureDisplaySnapshot::pixelRect(const ScreenCaptureRegion& region) const
{
    if (!owns(region) || frame.width <= 0 || frame.height <= 0)
        return std::nullopt;
    qint64 right = 0;
    qint64 bottom = 0;
    if (__builtin_add_overflow(region.x, region.width, &right)
        || __builtin_add_overflow(region.y, region.height, &bottom))
        return std::nullopt;
    const double sx = image.width() / frame.width;
    const double sy = image.height() / frame.height;
    // Rounding outwards keeps partly covered pixels: at scale 1.5, x 1 and width 1 span 1.5 to 3,
    // which gives pixels 1 and 2.
    const double left = std::floor(sx * double(region.x));
    const double top = std::floor(sy * double(region.y));
    const double pixelRight = std::ceil(sx * double(right));
    const double pixelBottom = std::ceil(sy * double(bottom));
    const double width = pixelRight - left;
    const double height = pixelBottom - top;
    // Tested as doubles before the casts, so a value too large for int is refused first.
    if (width < 1 || height < 1 || left < 0 || top < 0 || pixelRight > image.width()
        || pixelBottom > image.height())
        return std::nullopt;
    return QRect(int(left), int(top), int(width), int(height));
}

} // namespace quorvel

/*
 * Maps points in a display's view to pixels of its frozen picture and reads their colour. make()
 * refuses null pictures, the constructor fixes the pixels-per-point scales, and color() goes
 * through pixel() for the position.
 */
#include "core/capture/ColorPickerDisplaySnapshot.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

std::optional<ColorPickerDisplaySnapshot> ColorPickerDisplaySnapshot::make(
    const ScreenSelectionRect& frame, const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    return ColorPickerDisplaySnapshot(frame, image);
}

// The scales read m_image, so it must stay declared before them. A 2880 pixel wide image on a 1440
// point frame gives 2.
ColorPickerDisplaySnapshot::ColorPickerDisplaySnapshot(const ScreenSelectionRect& frame, QImage image)
    : m_frame(frame)
    , m_image(std::move(image))
    , m_scaleX(double(std::max(m_image.width(), 1)) / std::max(frame.width, 1.0))
    , m_scaleY(double(std::max(m_image.height(), 1)) / std::max(frame.height, 1.0))
{
}

QPoint ColorPickerDisplaySnapshot::pixel(double x, double y) const
{
    const double column = std::floor(x * m_scaleX);
    // Flips y: with height 900 and scale 2, y 899.5 reads row 1, and y 0 gives 1800, clamped to
    // 1799 in an 1800 row image.
    const double row = std::floor((m_frame.height - y) * m_scaleY);
    return QPoint(int(std::clamp(column, 0.0, double(std::max(m_image.width(), 1) - 1))),
        int(std::clamp(row, 0.0, double(std::max(m_image.height(), 1) - 1))));
}

std::optional<ScreenColor> ColorPickerDisplaySnapshot::color(double x, double y) const
{
    // NaN would pass through the clamp in pixel(), and converting it to int is undefined.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const QPoint at = pixel(x, y);
    if (!m_image.valid(at))
        return std::nullopt;
    const QRgb rgb = m_image.pixel(at);
    return ScreenColor { quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb)) };
}

} // namespace quorvel

#pragma once

#include "core/capture/ScreenColor.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QImage>

#include <optional>

namespace quorvel {

// One display's frozen picture prepared for reading single pixels. Points are the display's
// view coordinates: origin at its bottom-left corner, y growing upward. Copies share the pixels;
// reading never writes, so any thread may sample.
class ColorPickerDisplaySnapshot {
public:
    // Nothing for a null picture.
    static std::optional<ColorPickerDisplaySnapshot> make(
        const ScreenSelectionRect& frame, const QImage& image);

    const ScreenSelectionRect& frame() const { return m_frame; }
    const QImage& image() const { return m_image; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    // Points outside the display read its edge pixels.
    std::optional<ScreenColor> color(double x, double y) const;
    // The pixel a point reads, column and row from the top-left.
    QPoint pixel(double x, double y) const;

private:
    ColorPickerDisplaySnapshot(const ScreenSelectionRect& frame, QImage image);

    ScreenSelectionRect m_frame;
    QImage m_image;
    double m_scaleX = 1;
    double m_scaleY = 1;
};

} // namespace quorvel

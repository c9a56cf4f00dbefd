#pragma once

#include "core/capture/ColorPickerDisplaySnapshot.h"
#include "core/capture/ColorPickerError.h"
#include "core/windows/DisplayPixels.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

// One display of the colour picker: the display's frozen picture, a crosshair and a badge
// with the colour under the pointer. A click picks, Escape cancels; every other key does
// nothing. It reports through `onFinish` once per event; the controller keeps only the first.
class ColorPickerView final : public QWidget {
public:
    struct Outcome {
        std::optional<QString> hexText; // nothing and no error: cancelled
        std::optional<ColorPickerError> error;
    };

    // Where the pointer was at the pointer events of a server time, newest first, then where it
    // is now, in device pixels; empty where the server cannot tell.
    using PointerPixels = std::function<QList<QPoint>(quint64 time)>;

    // `display` is where the view lies, in the toolkit's geometry and device pixels.
    ColorPickerView(ColorPickerDisplaySnapshot snapshot, const DisplayPixels& display,
        PointerPixels pointerPixels, std::function<void(Outcome)> onFinish);

    // The pointer, in this view's top-left coordinates; nothing before it first moved.
    std::optional<QPointF> currentPoint() const { return m_currentPoint; }
    void setCurrentPoint(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The event's place in this view, to the device pixel.
    QPointF pointOf(const QMouseEvent& event) const;
    std::optional<ScreenColor> colorAt(QPointF point) const;
    QRect marksRect(QPointF point) const; // what the crosshair and badge cover
    void drawCrosshair(QPainter& painter, QPointF point) const;
    void drawColorBadge(QPainter& painter, const ScreenColor& color, QPointF point) const;

    ColorPickerDisplaySnapshot m_snapshot;
    DisplayPixels m_display;
    PointerPixels m_pointerPixels;
    std::function<void(Outcome)> m_onFinish;
    std::optional<QPointF> m_currentPoint;
};

} // namespace quorvel

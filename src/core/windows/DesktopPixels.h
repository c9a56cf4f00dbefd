#pragma once

#include "core/windows/DisplayPixels.h"

#include <QList>
#include <QRectF>

namespace quorvel {

// Every display in the toolkit's geometry and in device pixels, and the one conversion between
// the two for the whole desktop. A point goes through the display it lies on, else the nearest
// one; a rectangle's corners go each through its own display, so that a window lying across
// two displays covers the same part of each in both.
class DesktopPixels {
public:
    DesktopPixels() = default;
    explicit DesktopPixels(QList<DisplayPixels> displays);
    // The application's screens in their order now; none without a QGuiApplication.
    static DesktopPixels ofScreens();

    const QList<DisplayPixels>& displays() const { return m_displays; }
    // Each display's device pixels, in the same order.
    QList<QRect> devicePixelDisplays() const;
    // The display whose device pixels hold `pixel`; -1 when none does.
    qsizetype displayAtPixel(const QPoint& pixel) const;

    QPointF toDevice(const QPointF& point) const;
    QRect toDevice(const QRect& rect) const;
    QPointF fromDevice(const QPointF& pixel) const;
    QRectF fromDevice(const QRectF& pixels) const;

private:
    enum class Side { toolkit, device };
    // The display holding `point` on that side, else the nearest one; -1 without displays.
    qsizetype displayNear(const QPointF& point, Side side) const;
    QPointF converted(const QPointF& point, qsizetype display, Side from) const;
    QRectF converted(const QRectF& rect, Side from) const;

    QList<DisplayPixels> m_displays;
};

} // namespace quorvel

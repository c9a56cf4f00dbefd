#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <optional>

namespace quorvel {

// One display as the toolkit places it and as the X server does. Qt keeps a display's top-left
// corner in device pixels and divides only its size by the scale, so a toolkit point p of the
// display lies at origin + (p − origin) × scale in device pixels.
struct DisplayPixels {
    QRect geometry; // the toolkit's
    double scale = 1; // device pixels per toolkit pixel

    // The display in device pixels.
    QRect devicePixels() const;
    QPointF toDevice(const QPointF& point) const;
    QPointF fromDevice(const QPointF& pixel) const;
    // The toolkit gives the pointer in whole points, which at a scale of 2 puts every other
    // device pixel out of reach: of the device pixels the server told for a pointer event (newest
    // first), the place of the first that rounds to the toolkit's `position`; nothing when none
    // does.
    std::optional<QPointF> exactPlace(const QPointF& position, const QList<QPoint>& pixels) const;
};

} // namespace quorvel

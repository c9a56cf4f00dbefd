#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace quorvel {

// The display the user works in, which a window asked for appears on: the one showing most of
// the window that has the keyboard focus, else the one under the pointer, else the primary one.
// All rectangles and points in the same coordinates.
struct WorkDisplayChoice {
    QList<QRect> displays;
    std::optional<QRect> focusedWindow;
    std::optional<QPoint> pointer;
    qsizetype primary = -1;

    // An index into `displays`; -1 when there is none.
    qsizetype chosen() const;
};

} // namespace quorvel

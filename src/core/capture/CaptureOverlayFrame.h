#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace quorvel {

// Everything one overlay view paints under its floating widgets, in widget pixels (y down):
// the frozen display, the dimming with the selection cut out, a window highlight, the
// selection's outline and handles, the pixel-size badge and the colour badge under the pointer.
struct CaptureOverlayFrame {
    QImage frozen; // drawn over the whole view; a null image leaves the view clear (live screen)
    // `frozen` already dimmed, made once per overlay: a frame then only copies pixels where the
    // dimming does not change. Null: the dimming is filled on every frame.
    QImage dimmed;
    QSizeF size;
    std::optional<QRectF> selection;
    bool ellipse = false;
    QList<QRectF> windowHighlights; // each reaching into the view
    bool handles = false;
    QString dimensionText; // empty: no badge
    std::optional<QPointF> pointer; // where the colour badge goes
    std::optional<QColor> pointerColor; // empty: no colour badge
    QColor accent { 0x0A, 0x84, 0xFF };
};

} // namespace quorvel

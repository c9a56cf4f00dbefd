#pragma once

#include <QColor>
#include <QIcon>

#include <optional>

class QPainter;
class QRectF;

namespace quorvel {

// Draws a binding's icon on a key tile.
namespace KeyTileIcon {

// `icon` scaled proportionally, up or down, to fit `rect` and centred in it; recoloured with
// `tint` when one is given. Tiles repaint often (each flash repaints one) and recolouring is a
// full fill, so the prepared pixmaps are kept. Main thread only.
void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const std::optional<QColor>& tint);

} // namespace KeyTileIcon
} // namespace quorvel

#pragma once

#include "actions/ActionBinding.h"

#include <QColor>
#include <QIcon>

#include <optional>

class QPainter;
class QRectF;

namespace quorvel {

// How a binding looks on a key tile: its picture and the colour of the plate behind it.
// Kept small on purpose: the panel's shared action icon provider takes its place once both sit
// on one branch, and only image() and badgeColor() are read from here.
namespace KeyGridActionIcon {

// An application's own icon (from its .desktop file), else a theme symbol chosen by kind. A null
// icon when the theme has none: paint() then draws the title's first letter instead.
QIcon image(const ActionBinding& binding);

// None for applications, which show their own coloured icon.
std::optional<QColor> badgeColor(const ActionBinding& binding);

// Draws `icon` fitted into `rect`, recoloured with `tint` when given; a null icon draws the first
// letter of `fallbackTitle` in the tint (white without one).
void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const std::optional<QColor>& tint,
    const QString& fallbackTitle);

} // namespace KeyGridActionIcon
} // namespace quorvel

#pragma once

#include <QImage>

#include <optional>

namespace quorvel {

// A window picture on an opaque backing: each quarter of the canvas is first filled with the
// colour found just inside its own corner of the window, then the picture is drawn over it, so
// translucent corners show the window's own colours instead of transparency.
namespace WindowComposite {

// Nothing for an empty picture or one too small to sample.
std::optional<QImage> composite(const QImage& window);

} // namespace WindowComposite

} // namespace quorvel

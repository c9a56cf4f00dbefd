#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <optional>

namespace quorvel {

// PNG bytes of captured pictures.
namespace PngEncoding {

// The pixels of `rect` inside `image` without copying them; the view keeps the image's pixels
// alive. `rect` must lie inside the image.
QImage view(const QImage& image, const QRect& rect);
// Nothing when the image is empty or the encoder fails.
std::optional<QByteArray> encode(const QImage& image);

} // namespace PngEncoding

} // namespace quorvel

#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorvel::RecognitionImage {

// Images above this many pixels are decoded scaled down to it, so a huge screenshot or photo
// costs bounded memory; recognition needs no more detail than that.
constexpr qint64 pixelLimit = 24'000'000;

// The decoded image, or nothing for bytes that are no readable image (or whose full decode
// would exceed the decoder's memory limit).
std::optional<QImage> decode(const QByteArray& imageData);

} // namespace quorvel::RecognitionImage

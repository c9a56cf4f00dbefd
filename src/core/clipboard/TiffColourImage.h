#pragma once

#include <QImage>

namespace quorvel::TiffColourImage {

// The image in a pixel format the TIFF writer keeps in colour. It writes a one-bit image as
// black and white, whatever its two colours are, so palette images become 32-bit ones, with
// alpha when the palette has any; other images are returned as they are.
QImage of(const QImage& image);

} // namespace quorvel::TiffColourImage

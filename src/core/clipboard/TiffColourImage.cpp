/*
 * Converts one-bit and 8-bit indexed images to 32-bit pixels and passes images of other formats
 * through without converting them.
 */
#include "core/clipboard/TiffColourImage.h"

namespace quorvel::TiffColourImage {

QImage of(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    default:
        return image;
    }
}

} // namespace quorvel::TiffColourImage

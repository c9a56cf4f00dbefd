/*
 * Returns image bytes as PNG, passing through data that already starts with the PNG signature.
 */
#include "core/capture/ScreenshotPngNormalization.h"

#include "core/capture/PngEncoding.h"

#include <QImage>

namespace quorvel {

std::optional<QByteArray> ScreenshotPngNormalization::pngData(const QByteArray& imageData)
{
    static const QByteArray signature("\x89PNG", 4);
    // Just the first four bytes are compared; nothing is decoded here.
    if (imageData.startsWith(signature))
        return imageData;
    return PngEncoding::encode(QImage::fromData(imageData));
}

} // namespace quorvel

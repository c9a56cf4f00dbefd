/*
 * Decodes image bytes, having the reader scale down images whose reported size exceeds the pixel
 * limit.
 */
#include "platform/ocr/RecognitionImage.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace quorvel::RecognitionImage {

std::optional<QImage> decode(const QByteArray& imageData)
{
    if (imageData.isEmpty())
        return std::nullopt;
    QByteArray bytes = imageData; // shares, never copies
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A 100-megapixel RGBA image is the most any decode here may allocate.
    reader.setAllocationLimit(400);
    const QSize size = reader.size();
    // Widened before multiplying, as the product could overflow an int; an unknown size is decoded
    // unscaled.
    if (size.isValid() && qint64(size.width()) * size.height() > pixelLimit) {
        // The root shares the reduction between both sides: 12000 x 8000 gives 0.5, hence 6000 x
        // 4000.
        const double scale = std::sqrt(double(pixelLimit) / (double(size.width()) * size.height()));
        reader.setScaledSize(
            QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace quorvel::RecognitionImage

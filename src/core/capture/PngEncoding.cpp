/*
 * Cuts copy-free views out of images and encodes images as PNG in memory.
 */
#include "core/capture/PngEncoding.h"

#include <QBuffer>
#include <QImageWriter>

namespace quorvel {
namespace {

// Runs when the last image using a view's buffer goes away, and frees the QImage copy that view()
// allocated.
void releaseShared(void* holder)
{
    delete static_cast<QImage*>(holder);
}

} // namespace

QImage PngEncoding::view(const QImage& image, const QRect& rect)
{
    // Offsets count whole bytes, so the format needs at least 8 bits per pixel. At 4 bytes per
    // pixel and 400 bytes per line, a rect at (10, 2) starts at byte 840.
    const int bytesPerPixel = image.depth() / 8;
    const uchar* first = image.constBits() + qsizetype(rect.y()) * image.bytesPerLine()
        + qsizetype(rect.x()) * bytesPerPixel;
    // The view's cleanup holds a copy of the image, which shares (and so keeps) its pixels.
    return QImage(first, rect.width(), rect.height(), image.bytesPerLine(), image.format(), releaseShared,
        new QImage(image));
}

std::optional<QByteArray> PngEncoding::encode(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    // A write that reports success but leaves no bytes also counts as failure.
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace quorvel

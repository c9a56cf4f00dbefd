#include "core/annotation/AnnotationLibraryImage.h"

#include <QBuffer>
#include <QImageReader>

namespace quorvel::AnnotationLibraryImage {

QImage decodeThumbnail(const QByteArray& bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QSize full = reader.size();
    // Counted at four bytes a pixel whatever the file's own depth: decoding is what costs, and a
    // one-bit picture of that size still expands as it is scaled.
    constexpr qint64 bytesPerPixel = 4;
    if (full.isEmpty()
        || qint64(full.width()) * full.height() * bytesPerPixel > qint64(allocationLimitMegabytes) << 20)
        return {};
    if (full.width() > box.width() || full.height() > box.height())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace quorvel::AnnotationLibraryImage

/*
 * Brings encoded picture bytes straight to row size: the header's dimensions decide whether to go
 * on and at what scale, and the pixels are read last.
 */
#include "core/annotation/AnnotationLibraryThumbnail.h"

#include <QBuffer>
#include <QImageReader>

namespace quorvel::AnnotationLibraryThumbnail {

QImage decode(const QByteArray& bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QSize full = reader.size();
    // Refused from the header alone, before a pixel is decoded.
    constexpr qint64 bytesPerPixel = 4;
    if (full.isEmpty()
        || qint64(full.width()) * full.height() * bytesPerPixel > qint64(allocationLimitMegabytes) << 20)
        return {};
    // A 3840×2160 picture in a 160×100 box becomes 160×90. The floor of one pixel keeps a very
    // long, thin picture from scaling to an empty size.
    if (box.isValid() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace quorvel::AnnotationLibraryThumbnail

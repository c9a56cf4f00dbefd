#include "core/annotation/AnnotationLibraryImage.h"

#include <QBuffer>
#include <QImageReader>

namespace quorvel::AnnotationLibraryImage {
namespace {

// An invalid `box` reads the picture at its own size.
QImage read(const QByteArray& bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QSize full = reader.size();
    // Counted at four bytes a pixel whatever the file's own depth: a one-bit picture of that
    // size is still more than any editor or row should be asked to hold.
    constexpr qint64 bytesPerPixel = 4;
    if (full.isEmpty()
        || qint64(full.width()) * full.height() * bytesPerPixel > qint64(allocationLimitMegabytes) << 20)
        return {};
    if (box.isValid() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

QImage decode(const QByteArray& bytes)
{
    return read(bytes, QSize());
}

QImage decodeThumbnail(const QByteArray& bytes, QSize box)
{
    return read(bytes, box);
}

} // namespace quorvel::AnnotationLibraryImage

/*
 * Loads a stored image file and re-encodes its picture into the other clipboard format. Byte and
 * size limits are checked on the file before it is read; the bytes are then decoded from memory
 * and passed to encoded(). A failure up to the read gives nothing, a later one still gives the
 * file's own bytes.
 */
#include "core/clipboard/PreparedClipboardImage.h"

#include "core/clipboard/ClipboardImageLimits.h"
#include "core/clipboard/TiffColourImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace quorvel {
namespace {

std::optional<QByteArray> encoded(const QImage& image, ClipboardImageFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, ClipboardImageFormats::codecName(format));
    if (!writer.write(format == ClipboardImageFormat::tiff ? TiffColourImage::of(image) : image))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<PreparedClipboardImage> PreparedClipboardImage::prepare(const QString& path,
    ClipboardImageFormat storedFormat, qint64 byteLimit, const std::function<bool()>& shouldContinue)
{
    if (!shouldContinue())
        return std::nullopt;
    const std::optional<QSize> size = ClipboardImageLimits::inspectFile(path, byteLimit);
    if (!size || !shouldContinue())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.isEmpty())
        return std::nullopt;

    PreparedClipboardImage prepared { bytes, storedFormat, std::nullopt, std::nullopt };
    // From here on, stopping no longer discards the result, it only leaves out the alternate. The
    // product is taken in 64 bits because 65536 x 65536 is 2^32, too large for an int.
    if (!shouldContinue()
        || qint64(size->width()) * size->height() > ClipboardImageLimits::maximumAlternatePixels)
        return prepared;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ClipboardImageFormats::codecName(storedFormat));
    // The earlier inspection went through the path, before this file was opened, so the header of
    // the bytes actually held is checked again before they are decoded.
    if (!ClipboardImageLimits::acceptedHeaderSize(reader))
        return prepared;
    // Must come before read(): it turns the pixels by the stored orientation, so the re-encoded
    // picture does not depend on that metadata.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || !shouldContinue())
        return prepared;
    const ClipboardImageFormat alternate = ClipboardImageFormats::other(storedFormat);
    if (std::optional<QByteArray> alternateBytes = encoded(image, alternate)) {
        prepared.alternateData = std::move(*alternateBytes);
        prepared.alternateFormat = alternate;
    }
    return prepared;
}

} // namespace quorvel

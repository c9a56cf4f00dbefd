/*
 * Turns encoded image bytes into a record named by their hash, and re-encodes images as TIFF. Both
 * paths check the header's size first, so an oversized image is refused before its pixels are
 * decoded. Converted bytes still need a pass through process to be measured and hashed.
 */
#include "core/clipboard/ClipboardImageProcessor.h"

#include "core/clipboard/ClipboardImageLimits.h"
#include "core/clipboard/TiffColourImage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace quorvel {

QString ClipboardProcessedImage::relativePath() const
{
    // Built from digest and format alone, so identical bytes in one format give the same path.
    return QStringLiteral("clipboard-history-assets/") + sha256 + QLatin1Char('.')
        + ClipboardImageFormats::fileExtension(format);
}

ClipboardImageProcessor ClipboardImageProcessor::live()
{
    return { [](const QByteArray& data,
                 ClipboardImageFormat format) -> std::optional<ClipboardProcessedImage> {
        if (data.isEmpty())
            return std::nullopt;
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, ClipboardImageFormats::codecName(format));
        const std::optional<QSize> size = ClipboardImageLimits::acceptedHeaderSize(reader);
        if (!size)
            return std::nullopt;
        // The hash covers the encoded bytes: one picture encoded two ways gets two digests.
        const QString digest
            = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        return ClipboardProcessedImage { data, format, size->width(), size->height(), digest };
    } };
}

std::optional<QByteArray> ClipboardImageProcessor::convertedToTiff(const QByteArray& data)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    if (!ClipboardImageLimits::acceptedHeaderSize(reader))
        return std::nullopt;
    // Must come before read(), which then turns the pixels upright by the orientation metadata.
    reader.setAutoTransform(true);
    // Truncated pixel data can still fail here behind a valid header.
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray tiff;
    QBuffer output(&tiff);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "tiff");
    if (!writer.write(TiffColourImage::of(image)))
        return std::nullopt;
    return tiff;
}

} // namespace quorvel

#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>

// A picture of one colour in `format` ("png", "tiff", …), as a file of that type would hold it.
inline QByteArray encodedImage(const char* format, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A PNG of 16384 × 16384 pixels (a gigabyte once decoded) in a few kilobytes.
inline QByteArray decompressionBombPNG()
{
    QImage huge(16384, 16384, QImage::Format_Mono);
    huge.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(huge);
    return bytes;
}

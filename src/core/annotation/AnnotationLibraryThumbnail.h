#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The library window's row pictures. Only the row-sized copy is kept: fifty full-size 4K
// screenshots held for the window's lifetime would take more than a gigabyte and a half.
namespace quorvel::AnnotationLibraryThumbnail {

// More than a few displays side by side, as one screenshot, but not a decompression bomb.
constexpr int allocationLimitMegabytes = 256;

// The stored image decoded to fit within `box` (device pixels), proportionally, never enlarged.
// Null when the bytes are no image, are cut short, or the full-size image would need more than
// the allocation limit.
QImage decode(const QByteArray& bytes, QSize box);

} // namespace quorvel::AnnotationLibraryThumbnail

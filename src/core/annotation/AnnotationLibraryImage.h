#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Reading back the pictures the library stores, which may be damaged or replaced on disk. A
// picture that would decode larger than the allocation limit is refused from its header alone.
namespace quorvel::AnnotationLibraryImage {

// More than a few displays side by side, as one screenshot, but not a decompression bomb.
constexpr int allocationLimitMegabytes = 256;

// The picture decoded to fit within `box` (device pixels), proportionally, never enlarged. Null
// when the bytes are no image, are cut short, or are over the limit. The library window keeps
// only these: fifty full-size 4K screenshots held for its lifetime would take more than a
// gigabyte and a half.
QImage decodeThumbnail(const QByteArray& bytes, QSize box);

} // namespace quorvel::AnnotationLibraryImage

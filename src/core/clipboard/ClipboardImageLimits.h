#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QImageReader;

namespace quorvel::ClipboardImageLimits {

constexpr qint64 maximumSide = 32'768;
constexpr qint64 maximumPixels = 33'554'432;
// Copy-back re-encodes the other format only up to this many pixels.
constexpr qint64 maximumAlternatePixels = 16'777'216;

// 1 ≤ side ≤ 32,768 and at most 32 Mi pixels.
bool acceptsSize(qint64 width, qint64 height);

// The pixel size the image header states, read without decoding any pixel; nothing when the
// header cannot be read or states a size outside the bounds. Also sets the decoders' allocation
// limit, so that a file lying about its size cannot make a decoder allocate more than the
// largest accepted image needs.
std::optional<QSize> acceptedHeaderSize(QImageReader& reader);

// An existing regular file (not a link) of 1 to `byteLimit` bytes whose header states an
// accepted size: that size; nothing otherwise.
std::optional<QSize> inspectFile(const QString& path, qint64 byteLimit);

} // namespace quorvel::ClipboardImageLimits

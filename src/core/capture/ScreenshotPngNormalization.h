#pragma once

#include <QByteArray>

#include <optional>

namespace quorvel {

// Image bytes as PNG for saving: PNG stays byte for byte, any other picture Qt reads is
// re-encoded, and what does not decode gives nothing.
namespace ScreenshotPngNormalization {

std::optional<QByteArray> pngData(const QByteArray& imageData);

} // namespace ScreenshotPngNormalization

} // namespace quorvel

#pragma once

#include "core/clipboard/ClipboardProcessedImage.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace quorvel {

// Measures and hashes captured image bytes, off the main thread. Tests inject their own.
struct ClipboardImageProcessor {
    std::function<std::optional<ClipboardProcessedImage>(const QByteArray& data, ClipboardImageFormat format)>
        process;

    // Reads only the header for the size (no pixel is decoded), refuses sizes out of bounds,
    // and names the bytes by their SHA-256.
    static ClipboardImageProcessor live();

    // An image offered in another encoding (JPEG, BMP, …) as TIFF bytes, decoded within the
    // size bounds; nothing when it cannot be read.
    static std::optional<QByteArray> convertedToTiff(const QByteArray& data);
};

} // namespace quorvel

#pragma once

#include "core/clipboard/ClipboardImageAsset.h"
#include "core/clipboard/ClipboardProcessedImage.h"

#include <functional>
#include <optional>

namespace quorvel {

// Stores a captured image at its destination in the assets folder, on the work queue. Tests
// inject their own.
struct ClipboardImageAssetWriter {
    std::function<std::optional<ClipboardImageAsset>(
        const ClipboardProcessedImage& image, const QString& destination)>
        write;

    // Writes the bytes atomically, owner-only, unless a regular file of exactly that size is
    // already there: the name is the digest of the bytes, so that file holds them. A file of
    // another size (truncated, or planted) is replaced. Failures are logged and give nothing.
    static ClipboardImageAssetWriter live();
};

} // namespace quorvel

#pragma once

#include "core/recording/GifExportResult.h"

#include <QString>

namespace quorvel {

// Turns a finished movie into a looping GIF beside it. Blocks its caller; any thread, one call
// at a time. The movie is never changed; a failed export leaves no GIF behind.
class GifExporting {
public:
    virtual ~GifExporting() = default;
    // The GIF is created exclusively as `gifPath`, or as the next free numbered name.
    virtual GifExportResult exportGif(const QString& moviePath, const QString& gifPath, int maxWidth, int fps)
        = 0;
};

// Without a decoder nothing converts: the movie stays the saved file.
class UnavailableGifExporter final : public GifExporting {
public:
    GifExportResult exportGif(const QString&, const QString&, int, int) override
    {
        return { {}, QStringLiteral("GIF export is not available.") };
    }
};

} // namespace quorvel

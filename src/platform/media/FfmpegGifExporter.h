#pragma once

#include "core/recording/GifExporting.h"

namespace quorvel {

// Decodes the movie with libavcodec, takes the frame showing at each i ÷ fps, scales it down with
// libswscale and writes it with giflib.
class FfmpegGifExporter final : public GifExporting {
public:
    GifExportResult exportGif(
        const QString& moviePath, const QString& gifPath, int maxWidth, int fps) override;

    // The fixed descriptions of the exporter's own failures, never translated.
    static QString invalidFpsText();
    static QString invalidMaxWidthText();
    static QString unreadableDurationText();
    static QString invalidFrameSizeText();
    static QString scalingFailedText();
};

} // namespace quorvel

#pragma once

#include "core/recording/GifExportResult.h"
#include "core/recording/RecordingWorkProgress.h"

#include <QString>

#include <memory>

namespace quorvel {

// Turns a finished movie into a looping GIF beside it. Blocks its caller; any thread, one call
// at a time. The movie is never changed; a failed export leaves no GIF behind.
class GifExporting {
public:
    virtual ~GifExporting() = default;
    // The GIF is created exclusively as `gifPath`, or as the next free numbered name.
    virtual GifExportResult exportGif(const QString& moviePath, const QString& gifPath, int maxWidth, int fps)
        = 0;

    // Told, on the exporting thread, of the GIF begun and completed and of every frame written.
    void setProgress(std::shared_ptr<RecordingWorkProgress> progress) { m_progress = std::move(progress); }

protected:
    const std::shared_ptr<RecordingWorkProgress>& progress() const { return m_progress; }

private:
    std::shared_ptr<RecordingWorkProgress> m_progress;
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

#pragma once

#include "core/recording/GifExporting.h"

#include <memory>

namespace quorvel {

class EngineModule;

// GIF export through the media module, loaded by the first export. Without the module every
// export fails as unavailable and the movie stays.
class ModuleGifExporter final : public GifExporting {
public:
    explicit ModuleGifExporter(std::shared_ptr<EngineModule> module);

    GifExportResult exportGif(
        const QString& moviePath, const QString& gifPath, int maxWidth, int fps) override;

private:
    const std::shared_ptr<EngineModule> m_module;
};

} // namespace quorvel

/*
 * Forwards each export to an exporter made by the engine module, or to the unavailable one when
 * the module makes none.
 */
#include "platform/modules/ModuleGifExporter.h"

#include "platform/modules/EngineModule.h"
#include "platform/modules/EngineModuleEntryPoints.h"

namespace quorvel {

ModuleGifExporter::ModuleGifExporter(std::shared_ptr<EngineModule> module)
    : m_module(std::move(module))
{
}

GifExportResult ModuleGifExporter::exportGif(
    const QString& moviePath, const QString& gifPath, int maxWidth, int fps)
{
    // The exporter keeps no state: one per export.
    if (const auto exporter = m_module->make<GifExporting>(EngineModuleEntryPoints::makeGifExporter)) {
        // Must come before exportGif(), which returns only with the result, too late for any
        // progress.
        exporter->setProgress(progress());
        return exporter->exportGif(moviePath, gifPath, maxWidth, fps);
    }
    return UnavailableGifExporter().exportGif(moviePath, gifPath, maxWidth, fps);
}

} // namespace quorvel

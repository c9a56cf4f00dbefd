// The media module's factories: the tray loads this library when it first records or exports.
#include "platform/media/FfmpegGifExporter.h"
#include "platform/media/FfmpegScreenRecorder.h"
#include "platform/modules/EngineModuleEntryPoints.h"

quorvel::ScreenRecorder* quorvel_make_screen_recorder()
{
    return new quorvel::FfmpegScreenRecorder;
}

quorvel::GifExporting* quorvel_make_gif_exporter()
{
    return new quorvel::FfmpegGifExporter;
}

#pragma once

#include <memory>

namespace quorvel {

class BarcodeRecognizing;
class GifExporting;
class ScreenRecorder;
class TextRecognizing;

// The engines loaded from modules on first use: recording, GIF export and recognition. Main
// thread.
class EnginePlatform {
public:
    virtual ~EnginePlatform() = default;

    // The screen grabber and movie writer, from the media module loaded by the first start;
    // refuses every start off X11 or without the module.
    virtual std::shared_ptr<ScreenRecorder> screenRecorder() = 0;
    // Movies to looping GIFs, from the media module; needs no display.
    virtual std::shared_ptr<GifExporting> gifExporter() = 0;
    // Text and QR code recognition from the recognition module, which the first warm-up or
    // recognition loads; without it, recognition is unavailable.
    virtual std::shared_ptr<TextRecognizing> textRecognizer() = 0;
    // Loads the recognition engine on a background thread, when recognition becomes likely; it is
    // unloaded again after a few idle minutes.
    virtual void warmUpTextRecognition() = 0;
    virtual std::shared_ptr<BarcodeRecognizing> barcodeRecognizer() = 0;
};

} // namespace quorvel

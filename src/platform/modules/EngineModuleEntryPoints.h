#pragma once

#include <QtGlobal>

// The whole boundary between the tray and its engine modules: each module exports one C function
// per engine that makes it behind its interface. The caller owns what it returns.
namespace quorvel {

class BarcodeRecognizing;
class GifExporting;
class ScreenRecorder;
class TextRecognitionEngine;

namespace EngineModuleEntryPoints {

// Screen grabbing, encoding, sound and GIF export (FFmpeg, PulseAudio, giflib).
inline constexpr const char* mediaModule = "ombril-media";
inline constexpr const char* makeScreenRecorder = "quorvel_make_screen_recorder";
inline constexpr const char* makeGifExporter = "quorvel_make_gif_exporter";

// Text and QR code recognition (Tesseract, Leptonica, ZXing).
inline constexpr const char* recognitionModule = "ombril-recognition";
inline constexpr const char* makeTextRecognizer = "quorvel_make_text_recognizer";
inline constexpr const char* makeBarcodeRecognizer = "quorvel_make_barcode_recognizer";

} // namespace EngineModuleEntryPoints
} // namespace quorvel

extern "C" {
Q_DECL_EXPORT quorvel::ScreenRecorder* quorvel_make_screen_recorder();
Q_DECL_EXPORT quorvel::GifExporting* quorvel_make_gif_exporter();
// Chinese and English: one engine serves both.
Q_DECL_EXPORT quorvel::TextRecognitionEngine* quorvel_make_text_recognizer();
Q_DECL_EXPORT quorvel::BarcodeRecognizing* quorvel_make_barcode_recognizer();
}

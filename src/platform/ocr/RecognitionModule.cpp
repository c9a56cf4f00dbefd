// The recognition module's factories: the tray loads this library when recognition is first
// likely (its warm-up) or asked for.
#include "platform/modules/EngineModuleEntryPoints.h"
#include "platform/ocr/TesseractTextRecognizer.h"
#include "platform/ocr/ZxingBarcodeRecognizer.h"

quorvel::TextRecognitionEngine* quorvel_make_text_recognizer()
{
    return new quorvel::TesseractTextRecognizer(QStringLiteral("chi_sim+eng"));
}

quorvel::BarcodeRecognizing* quorvel_make_barcode_recognizer()
{
    return new quorvel::ZxingBarcodeRecognizer;
}

#pragma once

#include "core/execution/BarcodeRecognizing.h"

#include <QList>
#include <QRectF>

namespace quorvel {

// Finds QR codes with ZXing-cpp and returns their texts in reading order. Stateless; any thread.
class ZxingBarcodeRecognizer final : public BarcodeRecognizing {
public:
    // Throws barcodeRecognitionFailed ("Unsupported image data." for bytes that are no image).
    QStringList recognizeBarcodes(const QByteArray& imageData) override;

    struct Found {
        QString text;
        QRectF box; // normalised, origin at the bottom left
    };
    // Top to bottom; codes whose bottom edges lie within 0.01 of each other form a row read left
    // to right. Stable.
    static void sortInReadingOrder(QList<Found>& codes);
};

} // namespace quorvel

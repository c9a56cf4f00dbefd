#pragma once

#include <QByteArray>
#include <QStringList>

namespace quorvel {

// QR code detection. Blocking; called off the main thread.
class BarcodeRecognizing {
public:
    virtual ~BarcodeRecognizing() = default;
    // The payload texts of the codes found, in the recognizer's order; throws on failure.
    virtual QStringList recognizeBarcodes(const QByteArray& imageData) = 0;

protected:
    BarcodeRecognizing() = default;
    BarcodeRecognizing(const BarcodeRecognizing&) = default;
    BarcodeRecognizing& operator=(const BarcodeRecognizing&) = default;
};

} // namespace quorvel

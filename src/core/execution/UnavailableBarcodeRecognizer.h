#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/BarcodeRecognizing.h"

namespace quorvel {

// Scans nothing: QR code recognition is reported as unavailable.
class UnavailableBarcodeRecognizer final : public BarcodeRecognizing {
public:
    QStringList recognizeBarcodes(const QByteArray&) override
    {
        throw ActionRegistryError(ActionRegistryError::Case::barcodeRecognitionUnavailable);
    }
};

} // namespace quorvel

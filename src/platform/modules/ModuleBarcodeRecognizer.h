#pragma once

#include "core/execution/BarcodeRecognizing.h"

#include <memory>

namespace quorvel {

class EngineModule;

// QR codes through the recognition module, loaded by the first scan. Without the module every
// scan is refused as unavailable. Any thread.
class ModuleBarcodeRecognizer final : public BarcodeRecognizing {
public:
    explicit ModuleBarcodeRecognizer(std::shared_ptr<EngineModule> module);

    QStringList recognizeBarcodes(const QByteArray& imageData) override;

private:
    const std::shared_ptr<EngineModule> m_module;
};

} // namespace quorvel

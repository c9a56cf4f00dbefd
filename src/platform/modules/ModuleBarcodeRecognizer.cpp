/*
 * Serves each barcode scan with a fresh engine made by the recognition module, and turns a missing
 * engine into an error the caller can report.
 */
#include "platform/modules/ModuleBarcodeRecognizer.h"

#include "core/execution/ActionRegistryError.h"
#include "platform/modules/EngineModule.h"
#include "platform/modules/EngineModuleEntryPoints.h"

namespace quorvel {

ModuleBarcodeRecognizer::ModuleBarcodeRecognizer(std::shared_ptr<EngineModule> module)
    : m_module(std::move(module))
{
}

QStringList ModuleBarcodeRecognizer::recognizeBarcodes(const QByteArray& imageData)
{
    // The engine keeps no state: one per scan.
    if (const auto recognizer
        = m_module->make<BarcodeRecognizing>(EngineModuleEntryPoints::makeBarcodeRecognizer))
        return recognizer->recognizeBarcodes(imageData);
    // Thrown rather than returning an empty list, which would look like an image without codes.
    throw ActionRegistryError(ActionRegistryError::Case::barcodeRecognitionUnavailable);
}

} // namespace quorvel

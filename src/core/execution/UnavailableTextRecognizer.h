#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/TextRecognizing.h"

namespace quorvel {

// Recognizes nothing: text recognition is reported as unavailable.
class UnavailableTextRecognizer final : public TextRecognizing {
public:
    QString recognizeText(const QByteArray&) override
    {
        throw ActionRegistryError(ActionRegistryError::Case::textRecognitionUnavailable);
    }
};

} // namespace quorvel

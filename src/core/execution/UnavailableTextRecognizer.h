#pragma once

#include "execution/ActionRegistryError.h"
#include "execution/TextRecognizing.h"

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

#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/TextTranslating.h"

namespace quorvel {

// The translator where no on-device engine exists: unavailable, and every translation says so.
class UnavailableTextTranslator final : public TextTranslating {
public:
    QString translate(const QString&, const std::optional<QString>&, const QString&) override
    {
        throw ActionRegistryError(ActionRegistryError::Case::textTranslationUnavailable);
    }
    bool isAvailable() const override { return false; }
};

} // namespace quorvel

/*
 * Runs each link through the import's canonicalisation and turns the first error thrown into its
 * reason text; the canonical link itself is discarded. A multi-line text is first split by the
 * binding draft's code.
 */
#include "core/editor/BindableURLCheck.h"

#include "core/bindings/BindingImportValidationError.h"
#include "core/bindings/ImportedBindingCanonicalization.h"
#include "core/triggers/KeyGridBindingDraft.h"

namespace quorvel::BindableURLCheck {

std::optional<QString> refusalReason(const QStringList& normalizedURLs)
{
    for (const QString& url : normalizedURLs) {
        try {
            ImportedBindingCanonicalization::canonicalURLTarget(url, QString());
        } catch (const BindingImportValidationError& error) {
            return BindingImportValidationError::reason(error.targetProblem());
        }
    }
    // Also reached for an empty list, which therefore passes.
    return std::nullopt;
}

std::optional<QString> refusalReasonForEntries(const QString& multilineText)
{
    return refusalReason(KeyGridBindingDraft::normalizedURLValues(multilineText));
}

} // namespace quorvel::BindableURLCheck

/*
 * Turns an error case and its optional payload into the text a user reads and the English text
 * that goes to logs. The constructor settles the case and payload and renders the English text
 * once. Text in any other language is rendered on each read: descriptionKey picks the key, and the
 * payload is formatted in only for the cases that hasPayload accepts.
 */
#include "core/execution/ActionRegistryError.h"

#include "core/l10n/L10n.h"

namespace quorvel {

// Members are initialised in their declared order, and description() reads m_case and m_payload,
// so m_what must stay declared last. Rendering it here lets the noexcept what() return a pointer
// to stored bytes without formatting anything.
ActionRegistryError::ActionRegistryError(Case errorCase, QString payload)
    : m_case(errorCase)
    , m_payload(hasPayload(errorCase) ? std::move(payload) : QString())
    , m_what(description(ResolvedAppLanguage::english).toUtf8())
{
}

ActionRegistryError ActionRegistryError::withReason(Case errorCase, L10nKey reason)
{
    // The reason becomes plain text here, so the English what() can hold a reason in another
    // language. A case without a payload would lose the reason in the constructor.
    return ActionRegistryError(errorCase, L10n::tr(reason));
}

L10nKey ActionRegistryError::descriptionKey(Case errorCase)
{
    // The first eight cases map to the Format keys, matching hasPayload. A new payload case
    // therefore needs a place before or at screenCaptureFailed as well as a key here.
    switch (errorCase) {
    case Case::invalidURL:
        return L10nKey::actionErrorInvalidTargetFormat;
    case Case::openFailed:
        return L10nKey::actionErrorOpenFailedFormat;
    case Case::unsupportedBuiltInAction:
        return L10nKey::actionErrorUnsupportedBuiltInFormat;
    case Case::textRecognitionFailed:
        return L10nKey::actionErrorTextRecognitionFailedFormat;
    case Case::textTranslationFailed:
        return L10nKey::actionErrorTextTranslationFailedFormat;
    case Case::barcodeRecognitionFailed:
        return L10nKey::actionErrorBarcodeRecognitionFailedFormat;
    case Case::transformFailed:
        return L10nKey::actionErrorTransformFailedFormat;
    case Case::screenCaptureFailed:
        return L10nKey::actionErrorScreenCaptureFailedFormat;
    case Case::shellScriptUnavailable:
        return L10nKey::actionErrorShellUnavailable;
    case Case::missingTarget:
        return L10nKey::actionErrorMissingTarget;
    case Case::clipboardEmpty:
        return L10nKey::actionErrorClipboardEmpty;
    case Case::clipboardImageEmpty:
        return L10nKey::actionErrorClipboardImageEmpty;
    case Case::clipboardNoFiles:
        return L10nKey::actionErrorClipboardNoFiles;
    case Case::textRecognitionUnavailable:
        return L10nKey::actionErrorTextRecognitionUnavailable;
    case Case::textTranslationUnavailable:
        return L10nKey::actionErrorTextTranslationUnavailable;
    case Case::barcodeRecognitionUnavailable:
        return L10nKey::actionErrorBarcodeRecognitionUnavailable;
    case Case::barcodeImageEmpty:
        return L10nKey::actionErrorBarcodeImageEmpty;
    case Case::screenCaptureUnavailable:
        return L10nKey::actionErrorScreenCaptureUnavailable;
    case Case::screenCaptureCancelled:
        return L10nKey::actionErrorScreenCaptureCancelled;
    case Case::screenCaptureRegionUnavailable:
        return L10nKey::actionErrorScreenCaptureRegionUnavailable;
    case Case::clipboardNotUpdated:
        return L10nKey::actionErrorClipboardNotUpdated;
    }
    // Reached only by a value outside the enumerators; it gives every path a return value.
    return L10nKey::actionErrorMissingTarget;
}

QString ActionRegistryError::description(ResolvedAppLanguage language) const
{
    const QString text = L10n::string(descriptionKey(m_case), language);
    if (!hasPayload(m_case))
        return text;
    // The span points at this local, so it has to be a named variable that lives through the
    // format call.
    const FormatArgument argument(m_payload);
    return PrintfFormatter::format(text, std::span(&argument, 1));
}

QString ActionRegistryError::errorDescription() const
{
    return description(L10n::current());
}

DirectTriggerFailurePresentation ActionRegistryError::directTriggerFailurePresentation() const
{
    return m_case == Case::screenCaptureCancelled ? DirectTriggerFailurePresentation::statusOnly
                                                  : DirectTriggerFailurePresentation::statusAndMenuIndicator;
}

} // namespace quorvel

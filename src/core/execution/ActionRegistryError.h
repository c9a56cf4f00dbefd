#pragma once

#include "core/execution/DirectTriggerFailurePresentation.h"
#include "core/l10n/L10nKey.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// The one error type of action runs. Its description is what the user sees: the case's text in
// the language in effect when the description is read, with the payload put in for "%@". A
// reason text inside the payload keeps the language it was created in.
class ActionRegistryError : public std::exception {
public:
    // Declaration order matters: the first eight carry a payload.
    enum class Case {
        invalidURL,
        openFailed,
        unsupportedBuiltInAction,
        textRecognitionFailed,
        textTranslationFailed,
        barcodeRecognitionFailed,
        transformFailed,
        screenCaptureFailed,
        shellScriptUnavailable,
        missingTarget,
        clipboardEmpty,
        clipboardImageEmpty,
        clipboardNoFiles,
        textRecognitionUnavailable,
        textTranslationUnavailable,
        barcodeRecognitionUnavailable,
        barcodeImageEmpty,
        screenCaptureUnavailable,
        screenCaptureCancelled,
        screenCaptureRegionUnavailable,
        // The desktop kept another owner's content instead of the text the run made.
        clipboardNotUpdated,
    };

    // A payload given to a case without one is dropped.
    explicit ActionRegistryError(Case errorCase, QString payload = {});

    static ActionRegistryError invalidURL(const QString& target)
    {
        return ActionRegistryError(Case::invalidURL, target);
    }
    static ActionRegistryError openFailed(const QString& target)
    {
        return ActionRegistryError(Case::openFailed, target);
    }
    static ActionRegistryError unsupportedBuiltInAction(const QString& id)
    {
        return ActionRegistryError(Case::unsupportedBuiltInAction, id);
    }
    // A payload case whose reason is one of the reason texts, taken in the current language now.
    static ActionRegistryError withReason(Case errorCase, L10nKey reason);

    Case errorCase() const { return m_case; }
    const QString& payload() const { return m_payload; }
    static bool hasPayload(Case errorCase) { return errorCase <= Case::screenCaptureFailed; }

    // In the current language.
    QString errorDescription() const;
    QString description(ResolvedAppLanguage language) const;
    static L10nKey descriptionKey(Case errorCase);

    // A cancelled screenshot is not worth the tray's failure indicator.
    DirectTriggerFailurePresentation directTriggerFailurePresentation() const;

    // The English description, for logs.
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const ActionRegistryError& a, const ActionRegistryError& b)
    {
        return a.m_case == b.m_case && a.m_payload == b.m_payload;
    }

private:
    Case m_case;
    QString m_payload;
    QByteArray m_what;
};

} // namespace quorvel

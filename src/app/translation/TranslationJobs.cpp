/*
 * Runs each translation as a job on the queue. The helper turns a result or a caught exception
 * into one TranslationOutcome, which translate then reports through a single signal.
 */
#include "app/translation/TranslationJobs.h"

#include "core/execution/ActionRegistryError.h"

#include <utility>

namespace quorvel {

namespace {

struct TranslationOutcome {
    QString translated;
    QString error;
};

TranslationOutcome translated(TextTranslating& translator, const TranslatorRequest& request)
{
    TranslationOutcome outcome;
    try {
        outcome.translated = translator.translate(
            request.sourceText, request.sourceLanguageIdentifier, request.targetLanguageIdentifier);
    } catch (const ActionRegistryError& failure) {
        outcome.error = failure.errorDescription();
    } catch (const std::exception& failure) {
        // Other standard exceptions are wrapped, so the window gets the same kind of error text
        // for them.
        outcome.error = ActionRegistryError(
            ActionRegistryError::Case::textTranslationFailed, QString::fromUtf8(failure.what()))
                            .errorDescription();
    }
    return outcome;
}

} // namespace

TranslationJobs::TranslationJobs(std::shared_ptr<TextTranslating> translator, QObject* parent)
    : QObject(parent)
    , m_translator(std::move(translator))
{
}

void TranslationJobs::translate(const TranslatorRequest& request)
{
    // The job captures the shared translator and a copy of the request but not this object, which
    // may be gone before the job ends. Only the completion uses it.
    m_jobs.post<TranslationOutcome>(
        [translator = m_translator, request] { return translated(*translator, request); }, this,
        [this, request](
            TranslationOutcome outcome) { emit finished(request, outcome.translated, outcome.error); });
}

} // namespace quorvel

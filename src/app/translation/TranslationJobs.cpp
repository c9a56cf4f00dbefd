#include "app/translation/TranslationJobs.h"

#include "core/execution/ActionRegistryError.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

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
    , m_pool(std::make_unique<QThreadPool>())
{
}

TranslationJobs::~TranslationJobs()
{
    m_pool->clear();
    // A pool waits for its running jobs when destroyed; a slow network must not hold the quit.
    // The running job keeps its translator alive, and its watcher, gone with this object,
    // delivers nothing.
    if (m_pool->activeThreadCount() > 0)
        (void)m_pool.release();
}

void TranslationJobs::translate(const TranslatorRequest& request)
{
    auto* watcher = new QFutureWatcher<TranslationOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        const TranslationOutcome outcome = watcher->result();
        watcher->deleteLater();
        emit finished(request, outcome.translated, outcome.error);
    });
    watcher->setFuture(QtConcurrent::run(
        m_pool.get(), [translator = m_translator, request] { return translated(*translator, request); }));
}

} // namespace quorvel

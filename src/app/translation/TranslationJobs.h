#pragma once

#include "core/execution/TextTranslating.h"
#include "core/execution/TranslatorPaneModel.h"
#include "core/foundation/WorkQueue.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quorvel {

// The translator window's translations, run side by side on a queue of this object's own, one
// result per request back on the main thread. A translation may wait long on the network: when
// this object goes (at quit) while one still runs, it is left to finish alone instead of holding
// the quit, and its result is dropped. Main thread.
class TranslationJobs : public QObject {
    Q_OBJECT

public:
    explicit TranslationJobs(std::shared_ptr<TextTranslating> translator, QObject* parent = nullptr);

    void translate(const TranslatorRequest& request);

signals:
    // `error` is empty on success.
    void finished(const TranslatorRequest& request, const QString& translated, const QString& error);

private:
    // Shared with the running translations, which keep it alive when abandoned.
    std::shared_ptr<TextTranslating> m_translator;
    WorkQueue m_jobs { QStringLiteral("com.quorvel.translations"), WorkQueue::sideBySide(),
        WorkQueue::defaultLinger, WorkQueue::AtEnd::abandon };
};

} // namespace quorvel

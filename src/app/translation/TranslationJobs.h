#pragma once

#include "core/execution/TextTranslating.h"
#include "core/execution/TranslatorPaneModel.h"

#include <QObject>
#include <QString>

#include <memory>

class QThreadPool;

namespace quorvel {

// The translator window's translations, run on a pool of this object's own, one result per
// request back on the main thread. A translation may wait long on the network: when this object
// goes (at quit) while one still runs, its pool is left to finish alone instead of holding the
// quit, and its result is dropped. Main thread.
class TranslationJobs : public QObject {
    Q_OBJECT

public:
    explicit TranslationJobs(std::shared_ptr<TextTranslating> translator, QObject* parent = nullptr);
    ~TranslationJobs() override;

    void translate(const TranslatorRequest& request);

signals:
    // `error` is empty on success.
    void finished(const TranslatorRequest& request, const QString& translated, const QString& error);

private:
    std::shared_ptr<TextTranslating> m_translator;
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace quorvel

#pragma once

#include "core/foundation/SerialQueue.h"
#include "core/markdown/MarkdownPdfPlan.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>

namespace quorvel {

class MarkdownPdfPrinter;

// One PDF export of the editor's page, as a job: the page is printed in parts (MarkdownPdfPlan),
// two renderers at a time, and the parts joined into the file, written as one step. It always
// ends, within its time limit: a document over the size limit is refused at once, and a renderer
// that fails, crashes or is killed ends the export with the reason. Main thread; the page is
// made, and the parts joined and written, on a worker.
class MarkdownPdfExport : public QObject {
    Q_OBJECT

public:
    struct Limits {
        qsizetype maximumDocumentBytes = MarkdownPdfPlan::maximumDocumentBytes;
        std::chrono::milliseconds timeLimit { 180'000 };
    };

    MarkdownPdfExport(QString path, Limits limits, QObject* parent = nullptr);
    ~MarkdownPdfExport() override;

    void start(const QString& markdown);

signals:
    // Once: an empty `failure` when the file was written, otherwise the user's reason.
    void finished(const QString& failure);

private:
    void printNext();
    void writeJoined();
    void finish(const QString& failure);

    const QString m_path;
    const Limits m_limits;
    static constexpr int printersAtOnce = 2;

    QStringList m_parts;
    // One for each part, in order, filled as each is printed.
    QList<QByteArray> m_printed;
    qsizetype m_nextPart = 0;
    qsizetype m_partsPrinted = 0;
    int m_printing = 0;
    QTimer m_deadline;
    bool m_finished = false;
    // Seen by the worker: a file is not written for an export that has already ended.
    std::shared_ptr<std::atomic_bool> m_abandoned = std::make_shared<std::atomic_bool>(false);
    SerialQueue m_worker { QStringLiteral("markdown-pdf-export") };
};

} // namespace quorvel

#pragma once

#include "core/foundation/SerialQueue.h"
#include "core/markdown/MarkdownPdfDeadlines.h"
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
// ends: a document over the size limit is refused at once, a renderer that fails, crashes or is
// killed ends the export with the reason, and so does one that stops making progress or a whole
// that runs past its bound (MarkdownPdfDeadlines). Main thread; the page is made, and the parts
// joined and written, on a worker.
class MarkdownPdfExport : public QObject {
    Q_OBJECT

public:
    struct Limits {
        qsizetype maximumDocumentBytes = MarkdownPdfPlan::maximumDocumentBytes;
        MarkdownPdfDeadlines::Limits time;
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
    // Ends the export when a limit ran out, otherwise waits for the next one.
    void checkDeadlines();

    const QString m_path;
    const Limits m_limits;
    static constexpr int printersAtOnce = 2;

    QStringList m_parts;
    // One for each part, in order, filled as each is printed.
    QList<QByteArray> m_printed;
    qsizetype m_nextPart = 0;
    qsizetype m_partsPrinted = 0;
    int m_printing = 0;
    MarkdownPdfDeadlines m_deadlines;
    QTimer m_deadline;
    bool m_finished = false;
    // Seen by the worker: a file is not written for an export that has already ended.
    std::shared_ptr<std::atomic_bool> m_abandoned = std::make_shared<std::atomic_bool>(false);
    SerialQueue m_worker { QStringLiteral("markdown-pdf-export") };
};

} // namespace quorvel

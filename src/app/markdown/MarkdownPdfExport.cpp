/*
 * Takes an export from Markdown text to a written PDF in a chain of callbacks. start() has the
 * worker split the page, printNext() runs again as each part arrives, and writeJoined() gives the
 * results back to the worker. Refusal, success, a failed printer and a passed deadline all end in
 * finish(), where only the first counts.
 */
#include "app/markdown/MarkdownPdfExport.h"

#include "app/markdown/MarkdownPdfJoiner.h"
#include "app/markdown/MarkdownPdfPrinter.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownFileWriter.h"
#include "core/markdown/MarkdownPage.h"

namespace quorvel {

MarkdownPdfExport::MarkdownPdfExport(QString path, Limits limits, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_limits(limits)
    , m_deadlines(limits.time, MarkdownPdfDeadlines::Clock::now())
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &MarkdownPdfExport::checkDeadlines);
}

MarkdownPdfExport::~MarkdownPdfExport()
{
    *m_abandoned = true;
}

void MarkdownPdfExport::start(const QString& markdown)
{
    if (const std::optional<QString> refusal
        = MarkdownPdfPlan::refusal(markdown, m_limits.maximumDocumentBytes)) {
        // Told on the next turn, as every other ending is.
        QTimer::singleShot(0, this, [this, reason = *refusal] { finish(reason); });
        return;
    }
    // The limits count from here, not from construction, and the timer is armed before the worker
    // has made the parts.
    m_deadlines = MarkdownPdfDeadlines(m_limits.time, MarkdownPdfDeadlines::Clock::now());
    checkDeadlines();
    m_worker.post<QStringList>(
        [markdown] { return MarkdownPdfPlan::parts(MarkdownPage::renderParts(markdown)); }, this,
        [this](QStringList parts) {
            m_parts = std::move(parts);
            m_printed.resize(m_parts.size());
            printNext();
        });
}

// With three parts, the first call starts 0 and 1. If 1 is printed first, the next call starts 2,
// and the join waits until the count reaches 3. Results are stored by index, so pages keep their
// order whichever part is done first.
void MarkdownPdfExport::printNext()
{
    if (m_finished)
        return;
    if (m_partsPrinted == m_parts.size()) {
        writeJoined();
        checkDeadlines();
        return;
    }
    // Two parts at a time, each in a renderer of its own: what a part's layout took goes with it.
    while (m_nextPart < m_parts.size() && m_printing < printersAtOnce) {
        const qsizetype part = m_nextPart++;
        ++m_printing;
        auto* printer = new MarkdownPdfPrinter(this);
        connect(printer, &MarkdownPdfPrinter::printed, this, [this, printer, part](const QByteArray& pdf) {
            printer->deleteLater();
            --m_printing;
            m_printed[part] = pdf;
            ++m_partsPrinted;
            m_deadlines.partPrinted(part);
            printNext();
        });
        connect(printer, &MarkdownPdfPrinter::failed, this, &MarkdownPdfExport::finish);
        m_deadlines.partStarted(part, MarkdownPdfDeadlines::Clock::now());
        printer->print(m_parts[part].toUtf8());
        // Frees the text but keeps the entry, as the list's size is still the number of parts.
        m_parts[part].clear();
    }
    checkDeadlines();
}

// The wait is rounded up to whole milliseconds: 0.4 becomes 1, where 0 would fire the timer over
// and over until the deadline.
void MarkdownPdfExport::checkDeadlines()
{
    if (m_finished)
        return;
    const MarkdownPdfDeadlines::Clock::time_point now = MarkdownPdfDeadlines::Clock::now();
    const MarkdownPdfDeadlines::Expired expired = m_deadlines.expired(now);
    if (expired != MarkdownPdfDeadlines::Expired::none) {
        finish(m_deadlines.failure(expired));
        return;
    }
    // A coarse timer may wake a little early: then this looks again.
    m_deadline.start(std::chrono::ceil<std::chrono::milliseconds>(m_deadlines.nextDeadline() - now));
}

void MarkdownPdfExport::writeJoined()
{
    // The job works on copies and the shared flag, never on the export's own members.
    m_worker.post<QString>(
        [parts = std::exchange(m_printed, {}), path = m_path, abandoned = m_abandoned] {
            const std::optional<QByteArray> joined = MarkdownPdfJoiner::join(parts);
            if (!joined)
                return L10n::tr(L10nKey::mdPdfExportPrintFailed);
            if (*abandoned)
                return QString();
            return MarkdownFileWriter::write(path, *joined).error;
        },
        this, [this](const QString& failure) { finish(failure); });
}

void MarkdownPdfExport::finish(const QString& failure)
{
    if (std::exchange(m_finished, true))
        return;
    *m_abandoned = true;
    m_deadline.stop();
    // Their renderers end with them.
    for (MarkdownPdfPrinter* printer : findChildren<MarkdownPdfPrinter*>(Qt::FindDirectChildrenOnly)) {
        // This may run inside a printer's own signal, so printers are deleted later, and
        // disconnected now so that none reports in between.
        printer->disconnect(this);
        printer->deleteLater();
    }
    emit finished(failure);
}

} // namespace quorvel

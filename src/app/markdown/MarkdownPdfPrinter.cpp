#include "app/markdown/MarkdownPdfPrinter.h"

#include "app/markdown/MarkdownPageProfile.h"
#include "app/markdown/MarkdownPageSchemeHandler.h"
#include "app/markdown/MarkdownPreviewPage.h"
#include "core/l10n/L10n.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>

namespace quorvel {
namespace {

// A4 with half-inch margins, the width a page of prose reads well at whatever width the preview
// pane has on screen.
QPageLayout exportedPage()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

} // namespace

MarkdownPdfPrinter::MarkdownPdfPrinter(QObject* parent)
    : QObject(parent)
    , m_profile(new MarkdownPageProfile(this))
    , m_page(new MarkdownPreviewPage(m_profile, {}, this))
{
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) {
            fail(L10n::tr(L10nKey::mdPdfExportPrintFailed));
            return;
        }
        // The engine lays the page out again at the paper's width and breaks it into pages itself.
        m_page->printToPdf(
            [guard = QPointer<MarkdownPdfPrinter>(this)](const QByteArray& pdf) {
                if (!guard || guard->m_done)
                    return;
                if (pdf.isEmpty()) {
                    guard->fail(L10n::tr(L10nKey::mdPdfExportPrintFailed));
                    return;
                }
                guard->m_done = true;
                emit guard->printed(pdf);
            },
            exportedPage());
    });
    // Without this a renderer that crashed, was killed or ran out of memory would leave the
    // print waiting for ever.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
        [this] { fail(L10n::tr(L10nKey::mdPdfExportRendererEnded)); });
}

MarkdownPdfPrinter::~MarkdownPdfPrinter()
{
    // The page must go before its profile, which as an earlier child would otherwise go first.
    m_page->disconnect(this);
    delete m_page;
}

void MarkdownPdfPrinter::print(const QByteArray& html)
{
    m_page->load(m_profile->pages().publish(html));
}

void MarkdownPdfPrinter::fail(const QString& reason)
{
    if (std::exchange(m_done, true))
        return;
    emit failed(reason);
}

} // namespace quorvel

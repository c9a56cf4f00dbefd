#include "app/markdown/MarkdownPdfPrinter.h"

#include "app/markdown/MarkdownPageProfile.h"
#include "app/markdown/MarkdownPageSchemeHandler.h"
#include "app/markdown/MarkdownPreviewPage.h"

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
            emit printed({});
            return;
        }
        // The engine lays the page out again at the paper's width and breaks it into pages itself.
        m_page->printToPdf(
            [guard = QPointer<MarkdownPdfPrinter>(this)](const QByteArray& pdf) {
                if (guard)
                    emit guard->printed(pdf);
            },
            exportedPage());
    });
}

MarkdownPdfPrinter::~MarkdownPdfPrinter()
{
    // The page must go before its profile, which as an earlier child would otherwise go first.
    delete m_page;
}

void MarkdownPdfPrinter::print(const QByteArray& html)
{
    m_page->load(m_profile->pages().publish(html));
}

} // namespace quorvel

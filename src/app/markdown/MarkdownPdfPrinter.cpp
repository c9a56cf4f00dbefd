#include "app/markdown/MarkdownPdfPrinter.h"

#include "app/markdown/MarkdownPageProfile.h"
#include "app/markdown/MarkdownPageSchemeHandler.h"
#include "app/markdown/MarkdownPreviewPage.h"
#include "core/l10n/L10n.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QRectF>
#include <QWebEngineScript>

namespace quorvel {
namespace {

// A4 with half-inch margins, the width a page of prose reads well at whatever width the preview
// pane has on screen.
QPageLayout exportedPage()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

// Paper does not scroll: a display formula wider than the text column is scaled down to the
// column, from its left edge, and the room it no longer takes below it is given back. A transform
// scales the glyphs exactly, where a smaller font would round each size its own way. The page is
// first given the paper's width, at which the engine lays it out again to print it: a page
// without a view has no width of its own to measure by. Run in the application's world, as the
// page's own scripts stay off. Every size is read before any is changed, so that a part with many
// formulas is laid out once, not once per formula.
QString fitFormulasToColumn(const QPageLayout& page)
{
    constexpr qreal cssPixelsPerPoint = 96.0 / 72.0;
    return QStringLiteral("(function (pageWidth) {"
                          "  document.documentElement.style.width = pageWidth + 'px';"
                          "  const blocks = Array.from(document.querySelectorAll('.math-block'), block => ({"
                          "    formula: block.firstElementChild,"
                          "    column: block.getBoundingClientRect().width,"
                          "    natural: block.firstElementChild.getBoundingClientRect() }));"
                          "  for (const { formula, column, natural } of blocks) {"
                          "    const scale = column / natural.width;"
                          "    if (!(scale < 1))"
                          "      continue;"
                          "    formula.style.transformOrigin = '0 0';"
                          "    formula.style.transform = 'scale(' + scale + ')';"
                          "    formula.style.marginBottom = -(1 - scale) * natural.height + 'px';"
                          "  }"
                          "})(%1);")
        .arg(page.paintRect(QPageLayout::Point).width() * cssPixelsPerPoint);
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
        m_page->runJavaScript(fitFormulasToColumn(exportedPage()), QWebEngineScript::ApplicationWorld,
            [guard = QPointer<MarkdownPdfPrinter>(this)](const QVariant&) {
                if (guard && !guard->m_done)
                    guard->printPage();
            });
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

void MarkdownPdfPrinter::printPage()
{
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
}

void MarkdownPdfPrinter::fail(const QString& reason)
{
    if (std::exchange(m_done, true))
        return;
    emit failed(reason);
}

} // namespace quorvel

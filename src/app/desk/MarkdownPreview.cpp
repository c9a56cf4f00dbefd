#include "desk/MarkdownPreview.h"

#include "desk/MarkdownPageSchemeHandler.h"
#include "desk/MarkdownPreviewPage.h"
#include "desk/WebEngineStartup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>

namespace quorvel {
namespace {

// The largest page side a PDF viewer must accept (200 inches).
constexpr qreal largestPageSidePoints = 14400;
constexpr qreal pointsPerCssPixel = 0.75;

// Nothing leaves the machine: only the preview's own pages and inline data load.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        info.block(scheme != QLatin1StringView(WebEngineStartup::pageScheme()) && scheme != u"data");
    }
};

} // namespace

MarkdownPreview::MarkdownPreview(LinkOpener openLink, QWidget* parent)
    : QWebEngineView(parent)
    , m_profile(new QWebEngineProfile(this))
    , m_pages(new MarkdownPageSchemeHandler(this))
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new LocalOnlyInterceptor(m_profile));
    m_profile->installUrlSchemeHandler(WebEngineStartup::pageScheme(), m_pages);
    m_page = new MarkdownPreviewPage(m_profile, std::move(openLink), this);
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_page, &QWebEnginePage::loadFinished, this, &MarkdownPreview::pageLoaded);
}

MarkdownPreview::~MarkdownPreview()
{
    // The page must go before its profile, which as an earlier child would otherwise go first.
    delete m_page;
}

void MarkdownPreview::showPage(const QString& html)
{
    m_page->load(m_pages->publish(html.toUtf8()));
}

void MarkdownPreview::printPage(PdfCompletion completion)
{
    const QSizeF content = m_page->contentsSize();
    const qreal width = std::max<qreal>(content.width(), 1) * pointsPerCssPixel;
    // A little room below: printing may lay a line out a touch taller than the screen does.
    const qreal height = std::clamp<qreal>(content.height() * pointsPerCssPixel * 1.02 + 8, 72, largestPageSidePoints);
    const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    m_page->printToPdf([completion = std::move(completion)](const QByteArray& pdf) { completion(pdf); }, layout);
}

} // namespace quorvel

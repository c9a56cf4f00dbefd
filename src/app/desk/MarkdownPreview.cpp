#include "app/desk/MarkdownPreview.h"

#include "app/desk/MarkdownPageSchemeHandler.h"
#include "app/desk/MarkdownPreviewPage.h"
#include "app/desk/WebEngineStartup.h"

#include <QOpenGLWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>

namespace quorvel {
namespace {

// The largest page side a PDF viewer must accept (200 inches).
constexpr qreal largestPageSidePoints = 14400;
constexpr qreal pointsPerCssPixel = 0.75;
// The width a page is printed at when it has not been laid out at all (the page's own column).
constexpr qreal fallbackPrintWidth = 808;
// The laid-out page's width and height in CSS pixels. It runs in the application's own world,
// apart from the page, whose scripts stay off.
const QString contentExtent = QStringLiteral(
    "[document.documentElement.scrollWidth, Math.ceil(document.documentElement.getBoundingClientRect().height)]");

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
    // The page is drawn by a texture-backed child that the engine adds only once its renderer is
    // up; a window already on screen by then is torn down and made again (a flicker, and a new
    // window id for anyone tracking it). A texture-backed child present from the start makes the
    // window right the first time; hidden, it never draws.
    (new QOpenGLWidget(this))->hide();
    // Only the end of the page last published counts: a refused link click also ends a "load",
    // and an earlier page may still finish after a newer one was published.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        if (loading.url() == m_shown) {
            m_shownLoaded = true;
            emit pageLoaded(loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
        } else if (loading.url() == m_refusedLink && !m_shownLoaded) {
            // A link clicked while the newest page was on its way displaced it; ask for it again.
            m_page->load(m_shown);
        }
    });
    connect(m_page, &MarkdownPreviewPage::linkClickRefused, this,
        [this](const QUrl& url) { m_refusedLink = url; });
}

MarkdownPreview::~MarkdownPreview()
{
    // The page must go before its profile, which as an earlier child would otherwise go first.
    delete m_page;
}

void MarkdownPreview::showPage(const QString& html)
{
    m_shown = m_pages->publish(html.toUtf8());
    m_shownLoaded = false;
    m_page->load(m_shown);
}

void MarkdownPreview::printPage(PdfCompletion completion)
{
    // The view's contents size is known only once a frame was drawn, never while the preview is
    // hidden; the page's own layout is known as soon as it loaded.
    m_page->runJavaScript(contentExtent, QWebEngineScript::ApplicationWorld,
        [guard = QPointer<MarkdownPreview>(this), completion = std::move(completion)](
            const QVariant& extent) mutable {
            if (!guard) {
                completion({});
                return;
            }
            const QVariantList sides = extent.toList();
            const qreal width = sides.value(0).toReal();
            guard->printAt(QSizeF(width > 0 ? width : fallbackPrintWidth, sides.value(1).toReal()),
                std::move(completion));
        });
}

void MarkdownPreview::printAt(QSizeF content, PdfCompletion completion)
{
    const qreal width = content.width() * pointsPerCssPixel;
    // A little room below: printing may lay a line out a touch taller than the screen does.
    const qreal height
        = std::clamp<qreal>(content.height() * pointsPerCssPixel * 1.02 + 8, 72, largestPageSidePoints);
    const QPageLayout layout(
        QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    m_page->printToPdf(
        [completion = std::move(completion)](const QByteArray& pdf) { completion(pdf); }, layout);
}

} // namespace quorvel

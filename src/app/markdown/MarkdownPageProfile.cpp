/*
 * Sets up a profile without a storage name, which Qt keeps off the record, and ties two guards to
 * it. The interceptor decides by scheme whether a request may go on, and the scheme handler then
 * answers those for the page's own scheme.
 */
#include "app/markdown/MarkdownPageProfile.h"

#include "app/markdown/MarkdownPageSchemeHandler.h"
#include "app/markdown/WebEngineStartup.h"

#include <QWebEngineUrlRequestInterceptor>

namespace quorvel {
namespace {

// Nothing leaves the machine: only the page's own scheme and inline data load.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        // True blocks the request: an https image is stopped, a data: image goes through.
        info.block(scheme != QLatin1StringView(WebEngineStartup::pageScheme()) && scheme != u"data");
    }
};

} // namespace

MarkdownPageProfile::MarkdownPageProfile(QObject* parent)
    : QWebEngineProfile(parent)
    , m_pages(new MarkdownPageSchemeHandler(this))
{
    setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The interceptor and the handler are children of the profile and end with it.
    setUrlRequestInterceptor(new LocalOnlyInterceptor(this));
    installUrlSchemeHandler(WebEngineStartup::pageScheme(), m_pages);
}

} // namespace quorvel

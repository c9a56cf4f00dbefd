/*
 * Sets up a web page that shows only what the application loads into it and refuses to follow
 * clicked links. The constructor applies the settings and registers the guard script, so both are
 * in place before a first load. Navigations then come to acceptNavigationRequest, which may pass a
 * link to the opener, while the script cancels clicks that would only scroll.
 */
#include "app/markdown/MarkdownPreviewPage.h"

#include "app/channel/MarkdownEditorMessage.h"
#include "app/markdown/WebEngineStartup.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace quorvel {
namespace {

// A link into the same page never asks acceptNavigationRequest: the engine just scrolls. This
// listener, in the application's own world (the page's scripts stay off), cancels such clicks,
// from the mouse or the keyboard alike.
const QString sameDocumentLinkGuard = QStringLiteral(
    "document.addEventListener('click', function (event) {"
    "  var link = event.target instanceof Element ? event.target.closest('a[href]') : null;"
    "  if (link && link.href.split('#')[0] === location.href.split('#')[0] && link.href !== location.href.split('#')[0])"
    "    event.preventDefault();"
    "}, true);");

QWebEngineScript makeSameDocumentLinkGuard()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("same-document-link-guard"));
    script.setSourceCode(sameDocumentLinkGuard);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

} // namespace

MarkdownPreviewPage::MarkdownPreviewPage(QWebEngineProfile* profile, LinkOpener openLink, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_openLink(std::move(openLink))
{
    QWebEngineSettings* preferences = settings();
    // Scripts are turned off in the page's main world only: the guard and the runJavaScript calls
    // of MarkdownPreview and MarkdownPdfPrinter run in ApplicationWorld and still work.
    preferences->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    preferences->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    preferences->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    preferences->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    preferences->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    preferences->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    preferences->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    preferences->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    preferences->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    scripts().insert(makeSameDocumentLinkGuard());
}

bool MarkdownPreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        // MarkdownPdfPrinter passes an empty opener, and calling an empty std::function would
        // throw.
        if (MarkdownEditorMessage::isOpenableLink(url) && m_openLink)
            m_openLink(url);
        // Sent for opened links too, as those do not load here either. MarkdownPreview compares
        // this URL with loads that end, to notice that a click displaced its newest page.
        emit linkClickRefused(url);
        return false;
    }
    // The preview only ever shows its own pages.
    return isMainFrame && url.scheme() == QLatin1StringView(WebEngineStartup::pageScheme());
}

} // namespace quorvel

/*
 * Confines the preview to pages the application publishes: the constructor switches off engine
 * features the preview does without, and acceptNavigationRequest() rules on each navigation,
 * sending web and mail links to the opener instead.
 */
#include "desk/MarkdownPreviewPage.h"

#include "desk/WebEngineStartup.h"

#include <QWebEngineSettings>

namespace quorvel {

MarkdownPreviewPage::MarkdownPreviewPage(QWebEngineProfile* profile, LinkOpener openLink, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_openLink(std::move(openLink))
{
    QWebEngineSettings* preferences = settings();
    // Concerns the page's own scripts; MarkdownPreview still measures the page from the
    // application's world when printing.
    preferences->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    preferences->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    preferences->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    preferences->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    preferences->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    preferences->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    preferences->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    preferences->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    preferences->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
}

// Schemes outside this list are not opened at all, so a click on a "file:" link has no effect.
bool MarkdownPreviewPage::isHandedToDesktop(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool MarkdownPreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A click never navigates, whatever its scheme, so the document stays in view.
    if (type == NavigationTypeLinkClicked) {
        if (isHandedToDesktop(url) && m_openLink)
            m_openLink(url);
        return false;
    }
    // The preview only ever shows its own pages.
    return isMainFrame && url.scheme() == QLatin1StringView(WebEngineStartup::pageScheme());
}

} // namespace quorvel

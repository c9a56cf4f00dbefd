#pragma once

#include <QWebEnginePage>

#include <functional>

namespace quorvel {

// The preview's page, locked down: no scripts, no access from the page to local or remote
// content, and no link followed inside it. An activated web or mail link goes to the desktop's
// handler; any other link (files, in-page anchors, other schemes) does nothing.
class MarkdownPreviewPage : public QWebEnginePage {
    Q_OBJECT

public:
    using LinkOpener = std::function<void(const QUrl&)>;

    MarkdownPreviewPage(QWebEngineProfile* profile, LinkOpener openLink, QObject* parent = nullptr);

signals:
    // A clicked link was kept from loading in the page.
    void linkClickRefused(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    LinkOpener m_openLink;
};

} // namespace quorvel

#pragma once

#include "core/markdown/MarkdownRenderer.h"

#include <QUrl>
#include <QWebEngineView>

#include <functional>

namespace quorvel {

class MarkdownPageProfile;
class MarkdownPageSchemeHandler;
class MarkdownPreviewPage;

// The Markdown editor's preview: a web view on its own profile that keeps nothing on disk, reaches
// no network and shows only the pages it is given. Creating the first one starts the engine.
class MarkdownPreview : public QWebEngineView {
    Q_OBJECT

public:
    using LinkOpener = std::function<void(const QUrl&)>;

    explicit MarkdownPreview(LinkOpener openLink, QWidget* parent = nullptr);
    ~MarkdownPreview() override;

    void showPage(const MarkdownRenderer::DocumentParts& page);

signals:
    // The page last given finished loading (ok) or failed.
    void pageLoaded(bool ok);

private:
    // Gives the page on screen the new blocks: only those that changed are sent and replaced, so
    // the engine parses and lays out again only what the edit touched.
    void updateInPlace(const QStringList& blocks);

    MarkdownPageProfile* m_profile;
    MarkdownPageSchemeHandler* m_pages;
    MarkdownPreviewPage* m_page;
    QUrl m_shown;
    bool m_shownLoaded = true;
    // The page on screen loaded whole with this head (everything before the body), and holds
    // these blocks.
    QString m_shownHead;
    QStringList m_shownBlocks;
    quint64 m_inPlaceGeneration = 0;
    QUrl m_refusedLink;
    bool m_reloadedAfterRendererEnded = false;
};

} // namespace quorvel

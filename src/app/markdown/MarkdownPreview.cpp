#include "app/markdown/MarkdownPreview.h"

#include "app/markdown/MarkdownPageProfile.h"
#include "app/markdown/MarkdownPageSchemeHandler.h"
#include "app/markdown/MarkdownPreviewPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>

#include <algorithm>

namespace quorvel {
namespace {

// Replaces `removed` blocks of the body from `start` on with the blocks of `html`, after checking
// that the body holds the `expected` blocks the application last gave it. It runs in the
// application's own world: the page's scripts are off, and parsing into a template runs none.
const QString replaceBlocks = QStringLiteral(R"((function (expected, start, removed, html) {
  const body = document.body;
  const blocks = body.children;
  if (!body || blocks.length !== expected)
    return false;
  const anchor = blocks[start + removed] || null;
  for (let i = start + removed - 1; i >= start; --i) {
    const gap = blocks[i].previousSibling;
    body.removeChild(blocks[i]);
    if (gap && gap.nodeType === Node.TEXT_NODE && !gap.data.trim())
      body.removeChild(gap);
  }
  const fresh = document.createElement('template');
  fresh.innerHTML = html;
  body.insertBefore(fresh.content, anchor);
  return true;
}).apply(null, %1))");

} // namespace

MarkdownPreview::MarkdownPreview(LinkOpener openLink, QWidget* parent)
    : QWebEngineView(parent)
    , m_profile(new MarkdownPageProfile(this))
    , m_pages(&m_profile->pages())
{
    m_page = new MarkdownPreviewPage(m_profile, std::move(openLink), this);
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Only the end of the page last published counts: a refused link click also ends a "load",
    // and an earlier page may still finish after a newer one was published.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        if (loading.url() == m_shown) {
            m_shownLoaded = true;
            const bool ok = loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
            if (!ok)
                m_shownHead.clear(); // nothing to update in place: the next page loads whole
            else
                m_reloadedAfterRendererEnded = false;
            emit pageLoaded(ok);
        } else if (loading.url() == m_refusedLink && !m_shownLoaded) {
            // A link clicked while the newest page was on its way displaced it; ask for it again.
            m_page->load(m_shown);
        }
    });
    connect(m_page, &MarkdownPreviewPage::linkClickRefused, this,
        [this](const QUrl& url) { m_refusedLink = url; });
    // A renderer that crashed, was killed or ran out of memory leaves the pane blank: the page
    // loads again in a new one. Not again when that one ends before the page is back.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (m_shown.isEmpty() || std::exchange(m_reloadedAfterRendererEnded, true))
            return;
        m_shownHead.clear();
        ++m_inPlaceGeneration;
        m_shownLoaded = false;
        m_page->load(m_shown);
    });
}

MarkdownPreview::~MarkdownPreview()
{
    // The page must go before its profile, which as an earlier child would otherwise go first.
    delete m_page;
}

void MarkdownPreview::showPage(const MarkdownRenderer::DocumentParts& page)
{
    const QByteArray html = page.html().toUtf8();
    // Loading a page anew lays out every formula again: a page on screen with the same head
    // takes only the blocks that changed.
    if (m_shownLoaded && !m_shownHead.isEmpty() && page.head == m_shownHead) {
        m_pages->replaceCurrent(html);
        updateInPlace(page.blocks);
        return;
    }
    m_shownHead = page.head;
    m_shownBlocks = page.blocks;
    ++m_inPlaceGeneration; // an update still on its way belongs to the page being replaced
    m_shown = m_pages->publish(html);
    m_shownLoaded = false;
    m_page->load(m_shown);
}

void MarkdownPreview::updateInPlace(const QStringList& blocks)
{
    // The longest equal beginning and end of the blocks on screen and the new ones stay.
    const qsizetype shorter = std::min(blocks.size(), m_shownBlocks.size());
    qsizetype start = 0;
    while (start < shorter && blocks[start] == m_shownBlocks[start])
        ++start;
    qsizetype shownEnd = m_shownBlocks.size();
    qsizetype newEnd = blocks.size();
    while (shownEnd > start && newEnd > start && m_shownBlocks[shownEnd - 1] == blocks[newEnd - 1]) {
        --shownEnd;
        --newEnd;
    }
    const QJsonArray arguments { double(m_shownBlocks.size()), double(start), double(shownEnd - start),
        blocks.mid(start, newEnd - start).join(u'\n') };
    m_shownBlocks = blocks;
    const quint64 generation = ++m_inPlaceGeneration;
    m_page->runJavaScript(
        replaceBlocks.arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact))),
        QWebEngineScript::ApplicationWorld,
        [guard = QPointer<MarkdownPreview>(this), generation](const QVariant& replaced) {
            if (!guard || generation != guard->m_inPlaceGeneration)
                return;
            if (replaced.toBool()) {
                emit guard->pageLoaded(true);
                return;
            }
            // The page is not what it was given (it never loaded whole): the newest page loads.
            guard->m_shownLoaded = false;
            guard->m_page->load(guard->m_shown);
        });
}

} // namespace quorvel

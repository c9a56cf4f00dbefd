#pragma once

#include <QWebEngineProfile>

namespace quorvel {

class MarkdownPageSchemeHandler;

// The browser profile a Markdown page runs in: kept in memory only, reaching no network, serving
// just the page it was last given. Each profile has its own renderer process.
class MarkdownPageProfile : public QWebEngineProfile {
    Q_OBJECT

public:
    explicit MarkdownPageProfile(QObject* parent = nullptr);

    MarkdownPageSchemeHandler& pages() const { return *m_pages; }

private:
    MarkdownPageSchemeHandler* m_pages;
};

} // namespace quorvel

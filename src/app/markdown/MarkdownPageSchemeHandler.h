#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace quorvel {

// Serves the preview's pages. Only the page being shown is answered; every other address of the
// scheme, such as a relative link or image of the document, fails, so nothing beside the text
// reaches the preview. Pages of any size load, unlike setHtml's 2 MB limit.
class MarkdownPageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    explicit MarkdownPageSchemeHandler(QObject* parent = nullptr);

    // The address under which the bytes are served from now on; earlier addresses fail.
    QUrl publish(QByteArray html);
    // The current address serves these bytes from now on: the page on screen took them in place,
    // and a reload must show them too.
    void replaceCurrent(QByteArray html) { m_html = std::move(html); }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QUrl m_current;
    QByteArray m_html;
    quint64 m_generation = 0;
};

} // namespace quorvel

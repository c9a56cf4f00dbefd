/*
 * Holds one page and one address at a time: publish() replaces both, and each request is checked
 * against them when it arrives.
 */
#include "app/markdown/MarkdownPageSchemeHandler.h"

#include "app/markdown/WebEngineStartup.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

namespace quorvel {

MarkdownPageSchemeHandler::MarkdownPageSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

QUrl MarkdownPageSchemeHandler::publish(QByteArray html)
{
    m_html = std::move(html);
    // The first page ends in page-1, the next in page-2, so a new page never shares an address
    // with an earlier one.
    m_current = QUrl(QStringLiteral("%1:page-%2")
                         .arg(QLatin1StringView(WebEngineStartup::pageScheme()))
                         .arg(++m_generation));
    return m_current;
}

void MarkdownPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET" || job->requestUrl() != m_current) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the buffer, so the bytes last as long as the request.
    auto* body = new QBuffer(job);
    body->setData(m_html);
    job->reply("text/html;charset=utf-8", body);
}

} // namespace quorvel

#include "core/markdown/MarkdownLinkFormatter.h"

#include <QStringList>

namespace quorvel {

namespace {

// The last component of the decoded path; a trailing slash does not count, and the root is "/".
QString lastPathComponent(const QUrl& url)
{
    QString path = url.path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return path;
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

QString linkText(const QUrl& url)
{
    QString name = lastPathComponent(url);
    name.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    name.replace(QStringLiteral("["), QStringLiteral("\\["));
    name.replace(QStringLiteral("]"), QStringLiteral("\\]"));
    return name;
}

// Square brackets are encoded after the host, where they are not allowed unencoded, as the
// system's own absolute URL strings do. Parentheses are legal in a URL but would end the
// Markdown link early.
QString linkAddress(const QUrl& url)
{
    QString address = url.toString(QUrl::FullyEncoded);
    const qsizetype afterHost = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                    .toString(QUrl::FullyEncoded)
                                    .size();
    for (qsizetype i = address.size() - 1; i >= afterHost; --i) {
        if (address[i] == u'[' || address[i] == u']')
            address.replace(i, 1, address[i] == u'[' ? QStringLiteral("%5B") : QStringLiteral("%5D"));
    }
    address.replace(QStringLiteral("("), QStringLiteral("%28"));
    address.replace(QStringLiteral(")"), QStringLiteral("%29"));
    return address;
}

} // namespace

QString MarkdownLinkFormatter::markdown(const QList<QUrl>& urls)
{
    QStringList lines;
    lines.reserve(urls.size());
    for (const QUrl& url : urls)
        lines += u'[' + linkText(url) + u"](" + linkAddress(url) + u')';
    return lines.join(u'\n');
}

} // namespace quorvel

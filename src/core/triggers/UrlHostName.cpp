#include "core/triggers/UrlHostName.h"

#include <QUrl>

namespace quorvel::UrlHostName {
namespace {

// The authority of "scheme://authority/path?query#fragment".
QString authorityOf(const QString& urlText, qsizetype authorityStart)
{
    qsizetype end = authorityStart;
    while (
        end < urlText.size() && urlText.at(end) != u'/' && urlText.at(end) != u'?' && urlText.at(end) != u'#')
        ++end;
    return urlText.mid(authorityStart, end - authorityStart);
}

QString hostOfAuthority(const QString& authority)
{
    const QString hostAndPort = authority.mid(authority.lastIndexOf(u'@') + 1);
    if (hostAndPort.startsWith(u'[')) {
        const qsizetype close = hostAndPort.indexOf(u']');
        return close < 0 ? hostAndPort : hostAndPort.mid(1, close - 1);
    }
    const qsizetype colon = hostAndPort.lastIndexOf(u':');
    return colon < 0 ? hostAndPort : hostAndPort.left(colon);
}

} // namespace

std::optional<QString> asWritten(const QString& urlText)
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    const QString separator = QStringLiteral("://");
    const qsizetype schemeEnd = urlText.indexOf(separator);
    if (schemeEnd != url.scheme().size())
        return std::nullopt;
    // As typed even where the parser rewrites it: "2" stays "2" rather than "0.0.0.2", and an
    // international name keeps its own letters, so a search for them finds it.
    const QString written = hostOfAuthority(authorityOf(urlText, schemeEnd + separator.size()));
    if (written.isEmpty())
        return std::nullopt;
    return written;
}

} // namespace quorvel::UrlHostName

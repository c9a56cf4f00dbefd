/*
 * Turns a target text into something that can be opened: openTarget() asks isURLTarget() first,
 * and a text that fails goes through expand() into a file URL.
 */
#include "core/actions/LauncherPath.h"

#include <QDir>

namespace quorvel::LauncherPath {

QString expand(const QString& text)
{
    if (text == QLatin1StringView("~"))
        return QDir::homePath();
    if (!text.startsWith(QLatin1StringView("~/")))
        return text;
    QString home = QDir::homePath();
    const QString rest = text.sliced(2);
    // With the home folder /home/u, "~/" gives /home/u without a trailing slash and "~/a" gives
    // /home/u/a.
    if (rest.isEmpty())
        return home;
    // A home folder of "/" must not give "//rest".
    return home.endsWith(u'/') ? QString(home + rest) : QString(home + u'/' + rest);
}

bool isURLTarget(const QString& text)
{
    if (text.startsWith(u'/') || text.startsWith(u'~'))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    // A relative path such as docs/a also parses as a valid URL, so the missing scheme is what
    // marks it as a path.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return url.scheme().compare(QLatin1StringView("file"), Qt::CaseInsensitive) != 0;
}

QUrl fileURL(const QString& text)
{
    return QUrl::fromLocalFile(expand(text));
}

QUrl openTarget(const QString& text)
{
    if (isURLTarget(text))
        return QUrl(text, QUrl::StrictMode);
    return fileURL(text);
}

} // namespace quorvel::LauncherPath

#include "markdown/HtmlEscape.h"

namespace quorvel {

namespace {

QStringView entityFor(QChar c)
{
    switch (c.unicode()) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'"':
        return u"&quot;";
    default:
        return {};
    }
}

} // namespace

QString htmlEscaped(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView entity = entityFor(text[i]);
        if (entity.isEmpty())
            continue;
        escaped += text.sliced(runStart, i - runStart);
        escaped += entity;
        runStart = i + 1;
    }
    escaped += text.sliced(runStart);
    return escaped;
}

} // namespace quorvel

/*
 * Escapes text run by run: each stretch without special characters is copied whole, followed by
 * the entity for the character that ended it.
 */
#include "core/markdown/HtmlEscape.h"

namespace quorvel {

QStringView markupEntity(char32_t c)
{
    switch (c) {
    case U'&':
        return u"&amp;";
    case U'<':
        return u"&lt;";
    case U'>':
        return u"&gt;";
    default:
        return {};
    }
}

QString htmlEscaped(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looking at single UTF-16 units is enough, because no half of a surrogate pair equals one
        // of these characters.
        const QStringView entity = text[i] == u'"' ? QStringView(u"&quot;") : markupEntity(text[i].unicode());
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

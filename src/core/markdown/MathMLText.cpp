/*
 * Makes text fit for XML element content or attribute values. One function decides for each code
 * point what takes its place, if anything; both the check for needed escaping and the copying ask
 * it, so the two agree.
 */
#include "core/markdown/MathMLText.h"

#include "core/markdown/HtmlEscape.h"
#include "core/markdown/UnicodeClass.h"

namespace quorvel::MathMLText {

namespace {

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// An empty result means the character stays as it is.
QStringView replacement(char32_t c, bool forAttribute)
{
    if (const QStringView entity = markupEntity(c); !entity.isEmpty())
        return entity;
    if (forAttribute && c == U'"')
        return u"&quot;";
    if (forAttribute && c == U'\'')
        return u"&#39;";
    // Lone surrogates, U+FFFE and most control characters end up here as U+FFFD.
    return isXmlCharacter(c) ? QStringView() : u"\uFFFD";
}

bool needsEscaping(QStringView text, bool forAttribute)
{
    // Most text is printable ASCII without markup characters: no need to decode it.
    const auto plain = [forAttribute](QChar c) {
        // Must turn down whatever `replacement` would replace. Turning down more, such as a tab,
        // only costs the slower loop below.
        const char16_t u = c.unicode();
        return u >= 0x20 && u < 0x7F && u != u'&' && u != u'<' && u != u'>'
            && (!forAttribute || (u != u'"' && u != u'\''));
    };
    if (std::all_of(text.begin(), text.end(), plain))
        return false;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); i += length) {
        if (!replacement(UnicodeClass::codePointAt(text, i, &length), forAttribute).isEmpty())
            return true;
    }
    return false;
}

// Copies unchanged stretches whole: for "a<b" it appends "a", the entity, then "b" as the rest.
void append(QString& markup, QStringView text, bool forAttribute)
{
    qsizetype runStart = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const QStringView entity = replacement(UnicodeClass::codePointAt(text, i, &length), forAttribute);
        if (entity.isEmpty())
            continue;
        markup += text.sliced(runStart, i - runStart);
        markup += entity;
        // Skips the full code point, which may be two UTF-16 units.
        runStart = i + length;
    }
    markup += text.sliced(runStart);
}

} // namespace

void appendEscaped(QString& markup, QStringView text)
{
    append(markup, text, false);
}

QString attributeEscaped(const QString& text)
{
    // Returning the argument shares its buffer instead of building a new string.
    if (!needsEscaping(text, true))
        return text;
    QString markup;
    append(markup, text, true);
    return markup;
}

bool needsEscaping(QStringView text)
{
    return needsEscaping(text, false);
}

QString escaped(QStringView text)
{
    QString markup;
    append(markup, text, false);
    return markup;
}

} // namespace quorvel::MathMLText

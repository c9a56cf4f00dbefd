#include "clipboard/ClipboardText.h"

namespace quorvel::ClipboardText {
namespace {

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool canonicallyEqual(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Plain ASCII has only one canonical form, so unequal ASCII texts are not equivalent.
    if (isAscii(a) && isAscii(b))
        return false;
    return a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

QString searchForm(const QString& text)
{
    const QString lower = text.toLower();
    return isAscii(lower) ? lower : lower.normalized(QString::NormalizationForm_D);
}

QString searchQuery(const QString& query)
{
    return searchForm(query.trimmed());
}

qint64 utf8Length(QStringView text, qint64 stopAbove)
{
    qint64 length = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && length <= stopAbove; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            length += 4;
            ++i;
        } else {
            length += 3; // a lone surrogate is written as U+FFFD, three bytes
        }
    }
    return length;
}

} // namespace quorvel::ClipboardText

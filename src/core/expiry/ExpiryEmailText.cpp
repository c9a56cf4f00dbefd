/*
 * Small text helpers that measure, cut and trim by Unicode rules, plus a lookup of English month
 * names.
 */
#include "core/expiry/ExpiryEmailText.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace quorvel::ExpiryEmailText {
namespace {

bool isSpaceOrTab(QChar c)
{
    // A tab is a control character, not a space separator, so it needs its own test; the
    // full-width space U+3000 falls under the category.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString bounded(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.first(end);
}

QStringView trimmedSpaces(QStringView text)
{
    while (!text.isEmpty() && isSpaceOrTab(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpaceOrTab(text.back()))
        text.chop(1);
    return text;
}

int englishMonthNumber(QStringView name)
{
    static const QStringList abbreviations = { u"jan"_qs, u"feb"_qs, u"mar"_qs, u"apr"_qs, u"may"_qs,
        u"jun"_qs, u"jul"_qs, u"aug"_qs, u"sep"_qs, u"oct"_qs, u"nov"_qs, u"dec"_qs };
    // indexOf gives -1 for an unknown abbreviation, which the added 1 turns into 0.
    return static_cast<int>(
               abbreviations.indexOf(name.first(std::min<qsizetype>(3, name.size())).toString().toLower()))
        + 1;
}

qsizetype graphemeCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    // The finder starts at position 0 and returns -1 past the end, so each successful step is one
    // grapheme.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

} // namespace quorvel::ExpiryEmailText

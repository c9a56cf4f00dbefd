/*
 * Scans once from left to right, copying the text between links and putting the transform's result
 * in place of each link.
 */
#include "core/markdown/MarkdownLinkPattern.h"

#include "core/markdown/ForwardSearch.h"

namespace quorvel {

QString MarkdownLinkPattern::replaceAll(const QString& text, const Transform& transform)
{
    const QStringView view(text);
    const qsizetype size = view.size();
    const auto firstOf = [&](QChar c) {
        // "Not found" is given as the size, past every valid index, so one comparison tests for
        // it.
        return [view, size, c](qsizetype from) {
            const qsizetype found = view.indexOf(c, from);
            return found < 0 ? size : found;
        };
    };
    // The positions asked for never go back, since each "[" tried lies after the last.
    ForwardSearch closingBracket(firstOf(u']'));
    ForwardSearch closingParenthesis(firstOf(u')'));

    QString result;
    qsizetype copiedUpTo = 0;
    for (qsizetype start = view.indexOf(u'['); start >= 0;) {
        const qsizetype textEnd = closingBracket.firstFrom(start + 1);
        // With no "]" from here on, no later "[" can have one either.
        if (textEnd >= size)
            break;
        if (textEnd + 1 < size && view[textEnd + 1] == u'(') {
            const qsizetype targetStart = textEnd + 2;
            const qsizetype targetEnd = closingParenthesis.firstFrom(targetStart);
            if (targetEnd < size) {
                result += view.sliced(copiedUpTo, start - copiedUpTo);
                result += transform({ view.sliced(start + 1, textEnd - start - 1),
                    view.sliced(targetStart, targetEnd - targetStart) });
                copiedUpTo = targetEnd + 1;
                start = view.indexOf(u'[', copiedUpTo);
                continue;
            }
        }
        // Only this "[" is given up: in "[a] [b](c)" the search goes on at index 4 and finds the
        // link there.
        start = view.indexOf(u'[', start + 1);
    }
    // Even the shortest link, "[]()", moves this to 4, so zero means that none was found.
    if (copiedUpTo == 0)
        return text;
    result += view.sliced(copiedUpTo);
    return result;
}

} // namespace quorvel

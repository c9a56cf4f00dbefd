/*
 * Replaces marked spans in one pass from left to right. At each opening marker two ForwardSearch
 * objects give the next closing marker and the next forbidden character, and the span counts only
 * if no forbidden character comes before the closing marker. Only views of the marker and the
 * forbidden characters are kept, so the text behind them must outlive the pattern.
 */
#include "core/markdown/DelimitedSpanPattern.h"

#include "core/markdown/ForwardSearch.h"

namespace quorvel {

DelimitedSpanPattern::DelimitedSpanPattern(QStringView marker, QStringView forbiddenCharacters)
    : m_marker(marker)
    , m_forbidden(forbiddenCharacters)
{
    for (const QChar c : forbiddenCharacters) {
        if (c.unicode() < 0x80)
            m_forbiddenAscii.set(c.unicode());
    }
}

// The marker must not be empty, since its first character is read unchecked.
qsizetype DelimitedSpanPattern::findMarker(QStringView text, qsizetype from) const
{
    // Searching for the first character alone is much faster than for the whole marker.
    const QChar first = m_marker.front();
    for (;; ++from) {
        from = text.indexOf(first, from);
        if (from < 0 || text.sliced(from).startsWith(m_marker))
            return from;
    }
}

QString DelimitedSpanPattern::replaceAll(const QString& text, const Transform& transform) const
{
    const QStringView view(text);
    const qsizetype size = view.size();
    const qsizetype markerLength = m_marker.size();
    qsizetype start = findMarker(view, 0);
    if (start < 0)
        return text;

    // A missing marker is reported as the end of the text, not -1, so that ForwardSearch keeps
    // that answer instead of searching the rest again for each opening marker.
    ForwardSearch closingMarker([&](qsizetype from) {
        const qsizetype found = findMarker(view, from);
        return found < 0 ? size : found;
    });
    ForwardSearch forbidden([&](qsizetype from) {
        while (from < size && !isForbidden(view[from]))
            ++from;
        return from;
    });

    QString result;
    qsizetype copiedUpTo = 0;
    while (start >= 0) {
        const qsizetype contentStart = start + markerLength;
        if (contentStart < size) {
            // Starting one further on keeps the content from being empty: with a backtick as
            // marker, three backticks in a row make a span whose content is the middle one.
            const qsizetype contentEnd = closingMarker.firstFrom(contentStart + 1);
            if (contentEnd < size && forbidden.firstFrom(contentStart) >= contentEnd) {
                if (result.isEmpty())
                    result.reserve(size + size / 4);
                const qsizetype end = contentEnd + markerLength;
                result += view.sliced(copiedUpTo, start - copiedUpTo);
                result += transform({ view.sliced(start, end - start),
                    view.sliced(contentStart, contentEnd - contentStart) });
                copiedUpTo = end;
                start = findMarker(view, end);
                continue;
            }
        }
        // Moves by one character, not by a whole marker, so that an overlapping marker can still
        // open a span.
        start = findMarker(view, start + 1);
    }
    // A match always ends past 0, so 0 means there was none; an empty result would not show that,
    // as the transform may return nothing.
    if (copiedUpTo == 0)
        return text;
    result += view.sliced(copiedUpTo);
    return result;
}

} // namespace quorvel

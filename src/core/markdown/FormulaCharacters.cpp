/*
 * Splits the source once, in the constructor, and records where each character starts; the
 * accessors then only look positions up. The two vectors grow together, with m_starts always one
 * entry ahead because it also holds the end of the last character. Only a view of the source is
 * kept, so the string must outlive this object.
 */
#include "core/markdown/FormulaCharacters.h"

#include "core/foundation/CharacterBreaks.h"
#include "core/markdown/UnicodeClass.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <limits>
#include <memory>

namespace quorvel {

FormulaCharacters::FormulaCharacters(const QString& source, qsizetype limit)
    : m_source(source)
{
    const size_t expected = size_t(std::min(source.size(), limit + 1));
    m_starts.reserve(expected + 1);
    m_singleUnits.reserve(expected);
    m_starts.push_back(0);
    // The break iterator counts in 32-bit positions. A longer source is left unsplit, with size 0
    // and the limit reported as exceeded.
    if (source.size() > std::numeric_limits<int32_t>::max()) {
        m_exceedsLimit = true;
        return;
    }
    // Below U+0300 nothing combines with its neighbour except CR with LF, so the break iterator is
    // asked only around other characters.
    const auto isSimple
        = [&](qsizetype index) { return index >= source.size() || source[index].unicode() < 0x300; };
    icu::BreakIterator* iterator = nullptr;
    UText text = UTEXT_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    // One character beyond the limit is split so that a source over the limit differs from one
    // exactly at it: with a limit of 3, five letters stop at size 4.
    for (qsizetype end = 0; end < source.size() && size() <= limit;) {
        qsizetype next = end + 1;
        // The next unit must be simple as well, since a combining mark there would belong to this
        // character.
        if (isSimple(end) && isSimple(end + 1)) {
            if (source[end] == u'\r' && next < source.size() && source[next] == u'\n')
                ++next;
        } else {
            // Set up once, at the first character that needs it; a failure stays in status, so the
            // setup is not repeated.
            if (!iterator && U_SUCCESS(status)) {
                utext_openUChars(
                    &text, reinterpret_cast<const UChar*>(source.utf16()), source.size(), &status);
                iterator = CharacterBreaks::threadIterator();
                if (iterator && U_SUCCESS(status))
                    iterator->setText(&text, status);
                if (U_FAILURE(status))
                    iterator = nullptr;
            }
            // Without an iterator or a later boundary, the split falls back to single code points.
            const qsizetype found = iterator ? iterator->following(static_cast<int32_t>(end)) : -1;
            if (found > end) {
                next = found;
            } else {
                qsizetype length = 0;
                UnicodeClass::codePointAt(source, end, &length);
                next = end + length;
            }
        }
        // For e followed by U+0301, next is end + 2 and 0 is stored, so a comparison with a plain
        // e fails.
        m_singleUnits.push_back(next == end + 1 ? source[end].unicode() : 0);
        m_starts.push_back(end = next);
    }
    m_exceedsLimit = size() > limit;
    utext_close(&text);
}

QStringView FormulaCharacters::at(qsizetype index) const
{
    return index < size() ? span(index, index + 1) : QStringView();
}

char32_t FormulaCharacters::firstScalar(qsizetype index) const
{
    return index < size() ? UnicodeClass::codePointAt(m_source, m_starts[index]) : 0;
}

QStringView FormulaCharacters::span(qsizetype first, qsizetype end) const
{
    // Neither bound is checked: both must lie within 0 and size(), and first must not exceed end.
    return m_source.sliced(m_starts[first], m_starts[end] - m_starts[first]);
}

} // namespace quorvel

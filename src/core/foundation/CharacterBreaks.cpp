/*
 * Cuts a UTF-16 text to a length limit without splitting what a reader sees as one character.
 * prefixLength() answers texts within both limits at once and walks ICU's boundaries for longer
 * ones. It falls back to counting code points when ICU cannot serve or when the first character
 * alone is over the unit limit. Calls on one thread share an iterator, so each sets its own text
 * before moving it.
 */
#include "core/foundation/CharacterBreaks.h"

#include <unicode/utext.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace quorvel::CharacterBreaks {
namespace {

// The end of at most `count` code points, within `maxUnits` units, a surrogate pair kept whole.
qsizetype codePointPrefixLength(QStringView text, qsizetype count, qsizetype maxUnits)
{
    const qsizetype bound = std::min(text.size(), maxUnits);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < bound; ++taken) {
        // Looks past `bound` up to the whole text, so a pair that straddles the limit is still
        // seen as one: for a, b and a pair with maxUnits 3, `next` becomes 4 and the cut stays at
        // 2.
        const bool pair
            = end + 1 < text.size() && text.at(end).isHighSurrogate() && text.at(end + 1).isLowSurrogate();
        const qsizetype next = end + (pair ? 2 : 1);
        if (next > bound)
            break;
        end = next;
    }
    return end;
}

} // namespace

icu::BreakIterator* threadIterator()
{
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

qsizetype prefixLength(QStringView text, qsizetype count, qsizetype maxUnits)
{
    if (count <= 0 || maxUnits <= 0)
        return 0;
    if (text.size() <= std::min(count, maxUnits))
        return text.size(); // every character takes at least one unit
    icu::BreakIterator* iterator = threadIterator();
    if (!iterator || text.size() > std::numeric_limits<int32_t>::max())
        return codePointPrefixLength(text, count, maxUnits);
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUChars(&utext, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    iterator->setText(&utext, status);
    qsizetype end = 0;
    if (U_SUCCESS(status)) {
        int32_t boundary = iterator->first();
        for (qsizetype taken = 0; taken < count; ++taken) {
            boundary = iterator->next();
            if (boundary == icu::BreakIterator::DONE || boundary > maxUnits)
                break;
            end = boundary;
        }
    }
    utext_close(&utext);
    if (!U_SUCCESS(status))
        return codePointPrefixLength(text, count, maxUnits);
    // Zero means the first character alone exceeds maxUnits. A code point takes at least one unit,
    // so passing maxUnits as the count leaves only the unit limit in force.
    return end > 0 ? end : codePointPrefixLength(text, maxUnits, maxUnits);
}

} // namespace quorvel::CharacterBreaks

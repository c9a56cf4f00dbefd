#pragma once

#include <QStringView>

#include <unicode/brkiter.h>

namespace quorvel::CharacterBreaks {

// This thread's iterator over user-perceived characters (root locale), or null when ICU has no
// rules for it. Creating one loads its rules, so each thread keeps and reuses its own.
icu::BreakIterator* threadIterator();

// How many UTF-16 units the longest run of whole user-perceived characters at the start of the
// text takes that holds no more than `count` of them in no more than `maxUnits` units. When even
// the first character is longer than `maxUnits` (a letter under thousands of accents), the cut
// falls between code points, never inside a surrogate pair. Without break rules whole code points
// count as characters.
qsizetype prefixLength(QStringView text, qsizetype count, qsizetype maxUnits);

} // namespace quorvel::CharacterBreaks

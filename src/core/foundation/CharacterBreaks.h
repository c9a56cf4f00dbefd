#pragma once

#include <unicode/brkiter.h>

namespace quorvel::CharacterBreaks {

// This thread's iterator over user-perceived characters (root locale), or null when ICU has no
// rules for it. Creating one loads its rules, so each thread keeps and reuses its own.
icu::BreakIterator* threadIterator();

} // namespace quorvel::CharacterBreaks

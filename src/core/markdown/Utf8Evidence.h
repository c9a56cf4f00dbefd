#pragma once

#include "core/markdown/WritingClass.h"

#include <QByteArrayView>

namespace quorvel {

// Whether bytes that are not all UTF-8 are UTF-8 still, with a few bad bytes, or text in a legacy
// encoding. A valid multi-byte character is evidence for UTF-8 when it sits among letters of its
// own script, or among none; one glued only to letters of another script (an NKo letter amid
// Latin ones, as ß and “ make in windows-1252) is a legacy text's bytes that happen to form a
// UTF-8 sequence, and counts against it. A stray bad byte between ASCII characters is what a
// short note damaged in one place holds. One pass over the bytes, allocating nothing. Any thread.
class Utf8Evidence {
public:
    struct Counts {
        // Valid multi-byte characters at home in the text, and foreign to it.
        qsizetype atHome = 0;
        qsizetype foreign = 0;
        qsizetype badBytes = 0;
        // Every bad byte stands between ASCII characters (or at an end).
        bool badBytesStandApart = true;

        // The text is UTF-8 with some bad bytes: its characters at home outweigh its bad bytes
        // and foreign characters, or there are some, none is foreign and each bad byte is stray.
        bool isDamagedUtf8() const;
    };

    Utf8Evidence() = delete;

    static Counts of(QByteArrayView bytes);
    // The length of the UTF-8 character that begins at `at`, or 0 when none does there.
    static int sequenceLength(QByteArrayView bytes, qsizetype at);

private:
    // The code point of the valid sequence of `length` bytes at `at`.
    static char32_t codePointAt(QByteArrayView bytes, qsizetype at, int length);
    static bool isForeign(const WritingClass::Character& c, const WritingClass::Character& before,
        const WritingClass::Character& after);
};

} // namespace quorvel

#pragma once

#include <QByteArray>
#include <QList>

namespace quorvel {

// Names the legacy encodings that bytes which are not UTF-8 most likely hold, most likely first,
// for the Markdown editor to try in turn. uchardet reads the letter statistics of a few lines well
// (West European, Central European and Cyrillic code pages, GB18030); ICU's detector is asked
// only when uchardet names nothing or what it names does not decode. On a few accented letters
// neither has statistics to go on, and uchardet names nothing or some rarely used code page:
// there windows-1252 comes first when its reading is plausible West European text. A text too
// short for statistics is read first in an encoding of the user's languages where that reading
// is plausible (see PlausibleReading) and that does not make ideographs of what the detectors
// name Korean (see HangulText), then in what the detectors name where that is plausible,
// then in a Chinese, Japanese or Korean encoding whose reading is (its byte pairs follow rules a
// text seldom meets by chance), and only then in what the detectors name. Any thread.
class TextEncodingDetector {
public:
    TextEncodingDetector() = delete;

    // ICU's confidence, 0 to 100, below which its guess is not offered.
    static constexpr int minimumIcuConfidence = 25;
    // Below this many bytes beyond ASCII a detector's guess is little more than chance (uchardet
    // names ISO-8859-7 for 8 bytes of GBK and for 20 of KOI8-R).
    static constexpr qsizetype shortTextBytes = 32;
    // The most the detectors are given to read.
    static constexpr qsizetype detectorSampleBytes = 1 << 20;

    // The encodings to try in turn, most likely first, for a user of the interface language and
    // locale in effect (see UserLanguageEncodings); one that ICU does not know or that does not
    // decode the bytes is for the caller to pass over. None when nothing fits.
    static QList<QByteArray> candidates(const QByteArray& bytes);
    // The same for a user of the languages whose encodings are `userEncodings`.
    static QList<QByteArray> candidates(const QByteArray& bytes, const QList<QByteArray>& userEncodings);

private:
    // What uchardet and ICU name, with windows-1252 before a rarely used code page and
    // ISO-8859-2 before a windows-1250 that misreads it.
    static QList<QByteArray> detected(const QByteArray& bytes);
    // Those of `encodings` whose reading of the bytes is plausible (in a double-byte encoding, of
    // mostly common characters too), fewest capitals inside words first.
    static QList<QByteArray> plausibleAmong(const QByteArray& bytes, const QList<QByteArray>& encodings);
    static bool isShort(const QByteArray& bytes);
    // Whether the bytes, read as windows-1252, look like text in a West European language: every
    // character beyond ASCII is a letter or common punctuation, and a letter beyond ASCII sits
    // in a word beside an ASCII letter or alone (Cyrillic or Chinese bytes read this way give
    // words made only of such letters, and Central European ones give symbols inside words).
    static bool readsAsWestEuropean(const QByteArray& bytes);
    // The two code pages differ only from 0x80 to 0xBF: a text with no byte from 0x80 to 0x9F
    // (where windows-1250 keeps š, ś, ť, ž and ź) whose windows-1250 reading has signs against
    // letters, and whose ISO-8859-2 reading is plausible, is ISO-8859-2.
    static bool isLatin2MisreadAsWindows1250(const QByteArray& bytes);
    // What the detectors read: their statistics settle within a few kilobytes, and uchardet takes
    // seconds over a large West European file. From the line of the first byte beyond ASCII.
    static QByteArrayView sampleOf(const QByteArray& bytes);
    static QByteArray uchardetGuess(QByteArrayView bytes);
    static QByteArray icuGuess(QByteArrayView bytes);
    static bool isRarelyUsed(const QByteArray& encoding);
};

} // namespace quorvel

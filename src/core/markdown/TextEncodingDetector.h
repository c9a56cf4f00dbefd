#pragma once

#include <QByteArray>
#include <QList>

namespace quorvel {

// Names the legacy encodings that bytes which are not UTF-8 most likely hold, most likely first,
// for the Markdown editor to try in turn. uchardet reads the letter statistics of a few lines well
// (West European, Central European and Cyrillic code pages, GB18030); ICU's detector is asked
// only when uchardet names nothing or what it names does not decode. On a few accented letters
// neither has statistics to go on, and uchardet names nothing or some rarely used code page:
// there windows-1252 comes first when its reading is plausible West European text. Any thread.
class TextEncodingDetector {
public:
    TextEncodingDetector() = delete;

    // ICU's confidence, 0 to 100, below which its guess is not offered.
    static constexpr int minimumIcuConfidence = 25;

    // The encodings to try in turn, most likely first; one that ICU does not know or that does not
    // decode the bytes is for the caller to pass over. None when nothing fits.
    static QList<QByteArray> candidates(const QByteArray& bytes);

private:
    // Whether the bytes, read as windows-1252, look like text in a West European language: every
    // character beyond ASCII is a letter or common punctuation, and a letter beyond ASCII sits
    // in a word beside an ASCII letter or alone (Cyrillic or Chinese bytes read this way give
    // words made only of such letters, and Central European ones give symbols inside words).
    static bool readsAsWestEuropean(const QByteArray& bytes);
    static QByteArray uchardetGuess(const QByteArray& bytes);
    static QByteArray icuGuess(const QByteArray& bytes);
    static bool isRarelyUsed(const QByteArray& encoding);
};

} // namespace quorvel

#pragma once

#include <QStringView>

namespace quorvel {

// Judges a text read in a guessed legacy encoding by what the guess made of the bytes: a wrong
// code page puts the letters of another script, or signs, inside words (Polish read as
// windows-1252 gives "Za¿ó³æ", KOI8 read as windows-1251 gives "рТЙЧЕФ", GBK read as KOI8-R
// gives box-drawing signs), where the right one gives words. Any thread.
class PlausibleReading {
public:
    PlausibleReading() = delete;

    // Whether the text looks like writing: no control, private or unassigned character beyond
    // ASCII; beyond ASCII only letters, marks, digits and the punctuation writing uses, the signs
    // among them not inside a word; each word of letters in one script (a Chinese or Japanese
    // word may hold Latin ones, though not one East Asian letter between two Latin letters); and
    // no small letter followed by a capital beyond ASCII; and fewer Latin words made only of
    // letters beyond ASCII than words with a letter of ASCII.
    static bool isPlausible(QStringView text);
    // How many capitals stand inside words, where they are rare in writing: of two code pages that
    // swap the cases of one alphabet (KOI8 and windows-1251), the right reading has fewer.
    static qsizetype capitalsInsideWords(QStringView text);
    // Whether one of the signs windows-1250 has where ISO-8859-2 has letters (¶ ± ® © » « ¦ ¬ ˇ)
    // touches a letter.
    static bool hasLatin2LettersAsSigns(QStringView text);
};

} // namespace quorvel

#pragma once

#include <QChar>

namespace quorvel {

// What a character is to writing, for judging whether decoded bytes are text: which writing
// system its letters belong to, whether it makes words, whether text holds it at all. Chinese,
// Japanese and Korean mix Han with kana or Hangul in a word, so those count as one script;
// characters every script uses (digits, punctuation, combining marks) belong to none.
class WritingClass {
public:
    // All of the below for one character, with one look each at its category and its script.
    struct Character {
        char32_t code = U' ';
        bool makesWords = false;
        bool isNoText = false;
        QChar::Script script = QChar::Script_Common; // Script_Common for a character of no word
    };

    WritingClass() = delete;

    static Character of(char32_t c);

    // QChar::Script_Han for every East Asian script; QChar::Script_Common for no script.
    static QChar::Script scriptOf(char32_t c);
    static bool isEastAsian(QChar::Script script) { return script == QChar::Script_Han; }
    // A letter or a combining mark: what words are made of.
    static bool makesWords(char32_t c) { return of(c).makesWords; }
};

} // namespace quorvel

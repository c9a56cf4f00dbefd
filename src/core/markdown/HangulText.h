#pragma once

#include <QByteArray>
#include <QList>

namespace quorvel {

// Tells a short Korean text from Chinese or Japanese one. EUC-KR keeps its 2,350 Hangul syllables
// in the rows where GB2312, Big5 and EUC-JP keep their first-level ideographs, so a few Korean
// words decode cleanly in those into common characters ("안녕하세요 세계" into "救崇窍技夸 技拌"), and
// a Chinese note of characters from those rows reads as Hangul just as cleanly; Chinese words put
// between spaces as a list does ("客户 反馈") read as spaced Hangul words too. What tells them apart
// is how often a language writes each character, which uchardet weighs: it names no Korean
// encoding for such Chinese, and does for many a Korean note. Any thread.
class HangulText {
public:
    HangulText() = delete;

    // Whether the detectors name a Korean encoding among `detected` and the bytes read in EUC-KR
    // as Hangul syllables, with no letter of another kind (Hanja, jamo, kana, Greek or Cyrillic)
    // beside ASCII and punctuation.
    static bool isNamedKorean(const QByteArray& bytes, const QList<QByteArray>& detected);
    // Whether `encoding` reads Korean bytes as its common ideographs: GB18030, Big5 and EUC-JP.
    static bool readsHangulAsIdeographs(const QByteArray& encoding);

private:
    static bool namesKorean(const QByteArray& encoding);
    static bool isHangulSyllables(const QByteArray& bytes);
};

} // namespace quorvel

#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// Latin keys of a name for search: every Han character becomes its pinyin syllable without
// tones, accents are dropped (é becomes e), and the result is cut into words. `full` joins the
// words, `initials` their first letters: 音乐 gives "yinyue" and "yy", Sky Photo Studio gives
// "skyphotostudio" and "sps". Pure and safe on any thread.
namespace Pinyin {

struct Romanization {
    QString full;
    QString initials;

    friend bool operator==(const Romanization&, const Romanization&) = default;
};

// Every reading of a name a Chinese speaker may type: a character read several ways (乐 as le
// or yue, 行 as xing or hang) gives one romanization per combination. The first uses each
// character's usual reading; the others follow by how many characters read otherwise (one,
// then two, …), and at most `limit` come back.
QList<Romanization> romanizations(const QString& text, int limit = 16);

// The first of romanizations(): each character read its usual way.
Romanization romanize(const QString& text);

} // namespace Pinyin
} // namespace quorvel

#pragma once

#include <QString>
#include <QStringView>

namespace quorvel {

// Texts read from a file (a binding's title, subtitle, targets, a group's names) can be of any
// length; a window laying out millions of characters stops the program for minutes. Every list,
// menu, tile and dialog shows them through here, cut to what a person reads.
namespace ShownText {

// User-perceived characters of a name or title.
constexpr qsizetype nameLimit = 200;
// Of a target in the import review, where a script should be read as far as a person would.
constexpr qsizetype reviewLimit = 2000;
// A character made of many code points counts as several: at most this many UTF-16 units each.
constexpr qsizetype unitsPerCharacter = 4;

// How many UTF-16 units of the text are shown: its first `limit` characters, whole, and no more
// than `unitsPerCharacter` units per character of the limit; the whole text when it fits.
qsizetype shownLength(QStringView text, qsizetype limit);
// The text when it fits, otherwise its shown part followed by "…".
QString elided(const QString& text, qsizetype limit = nameLimit);

} // namespace ShownText
} // namespace quorvel

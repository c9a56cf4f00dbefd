#pragma once

#include "core/clipboard/CompactText.h"

#include <QString>
#include <QStringView>

namespace quorvel::ClipboardText {

// Canonical equivalence: a precomposed letter equals its decomposed form. No trimming, no
// case folding.
bool canonicallyEqual(const QString& a, const QString& b);
bool canonicallyEqual(const CompactText& a, const CompactText& b);

// A 64-bit digest of the text's canonical form, for this process only: canonically equal texts
// have equal keys, so texts whose keys differ are not equal, while equal keys prove nothing.
quint64 canonicalKey(const CompactText& text);
// Canonical equality of two texts given with their keys: a pair is compared in full only when
// the keys match, so that a text is checked against many at the cost of itself.
bool canonicallyEqual(const CompactText& a, quint64 keyOfA, const CompactText& b, quint64 keyOfB);

// For tests: how many texts have been brought to a normal form, composed or decomposed.
quint64 normalizationCount();
// For tests: how many canonical keys the calling thread has made.
quint64 canonicalKeysMadeOnThisThread();

// The form in which search compares: full Unicode lower case, independent of the locale, in
// canonical decomposition so that equivalent sequences meet as substrings.
QString searchForm(const QString& text);
// The same, in UTF-8.
QByteArray searchForm(const CompactText& text);
// A query trimmed of white space and line breaks at both ends, then in search form.
QString searchQuery(const QString& query);

// The UTF-8 length of the text, counted without encoding it; counting stops once it exceeds
// `stopAbove`, so a huge text costs no more than the limit it is measured against.
qint64 utf8Length(QStringView text, qint64 stopAbove);

} // namespace quorvel::ClipboardText

#pragma once

#include "core/clipboard/CompactText.h"

#include <QString>
#include <QStringView>

namespace quorvel::ClipboardText {

// Canonical equivalence: a precomposed letter equals its decomposed form. No trimming, no
// case folding.
bool canonicallyEqual(const QString& a, const QString& b);
bool canonicallyEqual(const CompactText& a, const CompactText& b);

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

#pragma once

#include <QString>
#include <QStringView>

namespace quorvel::ExpiryEmailText {

// The text the parser reads: at most `limit` UTF-16 units, never ending inside a surrogate pair.
QString bounded(const QString& text, qsizetype limit);

// Spaces (any space separator) and tabs removed at both ends; line breaks stay.
QStringView trimmedSpaces(QStringView text);

// 1 to 12 for a name whose first three letters are an English month's ("Sept." is 9), else 0.
int englishMonthNumber(QStringView name);

// User-perceived characters.
qsizetype graphemeCount(QStringView text);

} // namespace quorvel::ExpiryEmailText

#pragma once

#include <QString>
#include <QStringView>

namespace quorvel::ExpiryEmailText {

// The text the parser reads: at most `limit` UTF-16 units, never ending inside a surrogate pair.
QString bounded(const QString& text, qsizetype limit);

// Spaces (any space separator) and tabs removed at both ends; line breaks stay.
QStringView trimmedSpaces(QStringView text);

// User-perceived characters.
qsizetype graphemeCount(QStringView text);

} // namespace quorvel::ExpiryEmailText

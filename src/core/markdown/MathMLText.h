#pragma once

#include <QString>

namespace quorvel::MathMLText {

// Appends text for element content: characters outside the XML character range become U+FFFD,
// and "&", "<" and ">" become entities.
void appendEscaped(QString& markup, QStringView text);
QString escaped(QStringView text);
// As `escaped`, with the double quote and the apostrophe as entities too, for an attribute.
QString attributeEscaped(const QString& text);
// Whether `appendEscaped` would change anything in `text`.
bool needsEscaping(QStringView text);

} // namespace quorvel::MathMLText

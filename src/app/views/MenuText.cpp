/*
 * Doubles each ampersand, so "A & B" becomes "A && B".
 */
#include "app/views/MenuText.h"

namespace quorvel::MenuText {

QString literal(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace quorvel::MenuText

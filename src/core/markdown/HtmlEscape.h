#pragma once

#include <QString>

namespace quorvel {

// The entity for "&", "<" or ">"; empty for any other character.
QStringView markupEntity(char32_t c);

// Text made safe for element content and double-quoted attributes: "&", "<", ">" and the
// double quote become entities; the apostrophe is left as typed.
QString htmlEscaped(QStringView text);

} // namespace quorvel

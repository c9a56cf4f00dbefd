#pragma once

#include <QString>

namespace quorvel {

// Text made safe for element content and double-quoted attributes: "&", "<", ">" and the
// double quote become entities; the apostrophe is left as typed.
QString htmlEscaped(QStringView text);

} // namespace quorvel

#pragma once

#include <QIcon>
#include <QString>

namespace quorvel {

// The tracker's symbols on a Linux desktop: the theme's icon where it has one, else the
// drawing shipped with the program, so no button is ever blank.
namespace ExpirySymbol {
QIcon icon(const QString& symbolName);
}

} // namespace quorvel

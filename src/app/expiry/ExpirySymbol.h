#pragma once

#include <QIcon>
#include <QString>

namespace quorvel {

// The tracker's symbols on a Linux desktop: the theme's icon where it has one, else the
// drawing shipped with the program, so no button is ever blank. Main thread.
namespace ExpirySymbol {
// Found once and shared after: a dashboard of hundreds of cards asks for the same few symbols,
// and each shared icon keeps the sizes it has drawn.
QIcon icon(const QString& symbolName);
// The icon drawn at that size, drawn once.
QPixmap pixmap(const QString& symbolName, int size);
} // namespace ExpirySymbol

} // namespace quorvel

#pragma once

#include <QString>

namespace quorvel {

// Whether an X server takes a connection on a display, asked before any toolkit connects to it:
// Qt aborts the process when it cannot open its display.
namespace X11DisplayProbe {
bool answers(const QString& displayName);
} // namespace X11DisplayProbe

} // namespace quorvel

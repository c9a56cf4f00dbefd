#pragma once

#include <QString>

namespace quorvel {

// One notification on the desktop's notification server, for a moment when no window of ours
// can show anything (a start that failed). Waits a little for the server; false when none answered.
namespace DesktopNotice {
bool send(const QString& summary, const QString& body);
} // namespace DesktopNotice

} // namespace quorvel

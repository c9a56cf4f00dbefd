#pragma once

#include <QSet>
#include <QString>

namespace quorvel::MemoryManagementQuitPolicy {

// The desktop's own shell, panels, desktop and window managers: never offered a normal quit,
// since closing them takes the desktop down with them. Named by executable.
const QSet<QString>& protectedBundleIdentifiers();

} // namespace quorvel::MemoryManagementQuitPolicy

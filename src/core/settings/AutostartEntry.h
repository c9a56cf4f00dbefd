#pragma once

#include "core/settings/LaunchAtLoginStatus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The desktop's autostart entry of the application ("ombril.desktop"): what it says, and whether
// the entry in effect starts this program. A user entry in the configuration folder hides the
// system-wide entries of the same name.
namespace AutostartEntry {

inline constexpr const char* fileName = "ombril.desktop";
// The variable the launched program reads to tell a login start from one the user made.
inline constexpr const char* launchOriginAssignment = "QUORVEL_LAUNCH_ORIGIN=login";
// An entry larger than this is no entry of ours; it is not read whole.
inline constexpr qint64 largestEntryBytes = 64 * 1024;

// One argument of an Exec line: quoted when it holds anything but plain characters, with `"`,
// `` ` ``, `$` and `\` escaped inside the quotes and `%` doubled; nothing for text no desktop
// entry can carry (control characters).
std::optional<QString> quotedExecArgument(const QString& argument);
// The arguments of an Exec value, quotes and escapes undone; nothing when it is malformed.
std::optional<QStringList> execArguments(const QString& execValue);

// The entry starting `executablePath` through `env` with the login marker; nothing when the path
// cannot be written into an entry.
std::optional<QByteArray> enabledEntry(const QString& executablePath);
// The entry hiding a system-wide one of the same name.
QByteArray hiddenEntry();

// The entry's folders: the user's first, then the system-wide ones in order of preference.
struct Folders {
    QString user;
    QStringList system;
    // From XDG_CONFIG_HOME (default ~/.config) and XDG_CONFIG_DIRS (default /etc/xdg).
    static Folders fromEnvironment(const QString& home, const QString& configHome, const QString& configDirs);
};

// What the entry in effect says: enabled when it is an application entry, not hidden, whose Exec
// runs a program named `programName`; not registered when there is none, it is hidden or it runs
// another program; unknown when it cannot be read.
LaunchAtLoginStatus status(const Folders& folders, const QString& programName);
// The status of the one entry at `path`, absent giving notRegistered.
LaunchAtLoginStatus statusOfFile(const QString& path, const QString& programName);

} // namespace AutostartEntry
} // namespace quorvel

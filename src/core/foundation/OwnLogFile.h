#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// The logs a user or a test names by a path (the capture timing log, the log of opened URLs) are
// appended to only when the path is this user's own plain file with a single link, created 0600
// when missing. A link, a pipe, a device or another user's file is refused, and opening never
// waits: a named pipe nobody reads would otherwise hold the writer for ever.
namespace OwnLogFile {

// A descriptor open for appending, or -1 when refused.
int openForAppend(const QString& path);
// Appends `bytes` with one write at the end; false when refused or not written whole.
bool append(const QString& path, const QByteArray& bytes);

} // namespace OwnLogFile

} // namespace quorvel

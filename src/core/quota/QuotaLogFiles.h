#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::QuotaLogFiles {

// Files below `folder` (hidden ones and hidden folders skipped) whose extension is exactly
// `extension`, newest modification first (ties keep the walk's order), at most `limit`.
QStringList newestFiles(const QString& folder, const QString& extension, int limit);

// The lines of the last `maxBytes` bytes of a file; a cut first line is dropped, and with no line
// feed at all in a cut tail there is no line. Nothing when the file cannot be read or is not
// UTF-8. A final line feed gives a final empty line.
std::optional<QStringList> tailLines(const QString& path, qint64 maxBytes);

// How the readers open files: tailLines, or a substitute in tests.
using TailReader = std::function<std::optional<QStringList>(const QString& path, qint64 maxBytes)>;

} // namespace quorvel::QuotaLogFiles

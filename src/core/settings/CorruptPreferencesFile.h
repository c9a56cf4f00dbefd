#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel {

// Keeps an unusable preferences file beside the original as
// "preferences-corrupt-<UTC time>.json" so that the user's settings can still be recovered by
// hand. A second file in the same second gets "-2", "-3", … before ".json"; an existing file
// is never replaced.
class CorruptPreferencesFile {
public:
    enum class Original { keep, remove };

    // The path of the kept copy, or nothing when no copy could be made: also when the file is
    // not a regular file or is larger than `maxBytes`.
    static std::optional<QString> setAside(
        const QString& path, const QDateTime& time, Original original, qint64 maxBytes);

    // "2025-01-31T08-05-09Z": ISO 8601 in UTC with whole seconds and no colons.
    static QString timeStamp(const QDateTime& time);
};

} // namespace quorvel

#include "settings/CorruptPreferencesFile.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel {
namespace {

// Far more than one second can need; a bound keeps a full folder from looping for long.
constexpr int maximumCopiesPerSecond = 100;

QString candidatePath(const QString& folder, const QString& stamp, int attempt)
{
    const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
    return folder + QStringLiteral("/preferences-corrupt-") + stamp + suffix + QStringLiteral(".json");
}

} // namespace

QString CorruptPreferencesFile::timeStamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
}

std::optional<QString> CorruptPreferencesFile::setAside(
    const QString& path, const QDateTime& time, Original original)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString stamp = timeStamp(time);
    for (int attempt = 1; attempt <= maximumCopiesPerSecond; ++attempt) {
        const QString target = candidatePath(folder, stamp, attempt);
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy refuses an existing target, so a copy made meanwhile is never replaced.
        if (QFile::copy(path, target)) {
            if (original == Original::remove)
                QFile::remove(path);
            return target;
        }
        if (!QFileInfo::exists(target))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorvel

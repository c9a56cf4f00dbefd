#include "foundation/StampedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::StampedCopy {

QString stamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
}

Outcome write(const QString& folder, const QString& prefix, const QDateTime& time, const QByteArray& bytes)
{
    const QString stem = QDir(folder).filePath(prefix + stamp(time));
    // Far more than one second can need; the bound keeps a full folder from looping for long.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString counter = attempt == 1 ? QString() : QLatin1Char('-') + QString::number(attempt);
        const QString path = stem + counter + QStringLiteral(".json");
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            return {std::nullopt, QStringLiteral("Could not create %1: %2").arg(path, copy.errorString())};
        }
        copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (copy.write(bytes) != bytes.size() || !copy.flush()) {
            const QString reason = copy.errorString();
            copy.remove();
            return {std::nullopt, QStringLiteral("Could not write %1: %2").arg(path, reason)};
        }
        return {path, {}};
    }
    return {std::nullopt, QStringLiteral("Too many copies named %1 within one second.").arg(stem)};
}

} // namespace quorvel::StampedCopy

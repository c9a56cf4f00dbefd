#include "settings/CorruptPreferencesFile.h"

#include "foundation/StampedCopy.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel {

QString CorruptPreferencesFile::timeStamp(const QDateTime& time)
{
    return StampedCopy::stamp(time);
}

std::optional<QString> CorruptPreferencesFile::setAside(
    const QString& path, const QDateTime& time, Original original)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    const StampedCopy::Outcome copy
        = StampedCopy::write(QFileInfo(path).absolutePath(), QStringLiteral("preferences-corrupt-"), time, bytes);
    if (copy.path && original == Original::remove)
        QFile::remove(path);
    return copy.path;
}

} // namespace quorvel

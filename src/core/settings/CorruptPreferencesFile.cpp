#include "core/settings/CorruptPreferencesFile.h"

#include "core/foundation/DataFile.h"
#include "core/foundation/StampedCopy.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel {

QString CorruptPreferencesFile::timeStamp(const QDateTime& time)
{
    return StampedCopy::stamp(time);
}

std::optional<QString> CorruptPreferencesFile::setAside(
    const QString& path, const QDateTime& time, Original original, qint64 maxBytes)
{
    const DataFile::Read read = DataFile::read(path, maxBytes);
    if (read.state != DataFile::State::read)
        return std::nullopt;
    const StampedCopy::Outcome copy = StampedCopy::write(
        QFileInfo(path).absolutePath(), QStringLiteral("preferences-corrupt-"), time, read.bytes);
    // A link stays: the copy holds its bytes, and the next save replaces the file it names.
    if (copy.path && original == Original::remove && !QFileInfo(path).isSymLink())
        QFile::remove(path);
    return copy.path;
}

} // namespace quorvel

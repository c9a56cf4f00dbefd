#include "core/foundation/StampedCopy.h"

#include "core/foundation/AtomicFile.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"

#include <QDir>

namespace quorvel::StampedCopy {

QString stamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
}

Outcome write(const QString& folder, const QString& prefix, const QDateTime& time, const QByteArray& bytes)
{
    return writeNumbered(QDir(folder).filePath(prefix + stamp(time)), bytes);
}

namespace {

bool holdsExactly(const QString& path, const QByteArray& bytes)
{
    if (DataFile::regularFileSize(path) != bytes.size())
        return false;
    const DataFile::Read existing = DataFile::read(path, bytes.size());
    return existing.state == DataFile::State::read && existing.bytes == bytes;
}

} // namespace

Outcome writeNumbered(const QString& stem, const QByteArray& bytes, bool reuseIdentical)
{
    // Far more than one name can need; the bound keeps a full folder from looping for long.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString counter = attempt == 1 ? QString() : QLatin1Char('-') + QString::number(attempt);
        const QString path = stem + counter + QStringLiteral(".json");
        // Written whole before it takes its name and on disk before anything replaces the file it
        // preserves: a kill midway leaves an unfinished save, which the next start removes, and
        // never a cut-off copy that passes for one.
        const AtomicFile::Outcome made
            = AtomicFile::createNew(path, bytes, DataFolder::privateFilePermissions);
        if (made.ok)
            return { path, {} };
        if (!made.nameTaken)
            return { std::nullopt, made.error };
        if (reuseIdentical && holdsExactly(path, bytes))
            return { path, {} };
    }
    return { std::nullopt, QStringLiteral("Too many copies named %1.").arg(stem) };
}

std::optional<QString> identicalCopy(const QString& folder, const QString& prefix, const QByteArray& bytes)
{
    const QDir directory(folder);
    const QStringList names = directory.entryList(
        { prefix + QStringLiteral("*.json") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (holdsExactly(directory.filePath(name), bytes))
            return directory.filePath(name);
    }
    return std::nullopt;
}

} // namespace quorvel::StampedCopy

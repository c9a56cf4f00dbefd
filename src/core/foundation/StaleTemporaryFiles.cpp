/*
 * Lists a folder by a loose wildcard, narrows the hits by exact name and age, and reports only the
 * deletions that succeeded.
 */
#include "core/foundation/StaleTemporaryFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel {

bool StaleTemporaryFiles::isTemporaryName(const QString& fileName)
{
    // 13 base-36 digits hold any 64-bit number.
    static const QRegularExpression pattern(QStringLiteral("^[^/]+\\.tmp-[0-9a-z]{1,13}$"));
    return pattern.match(fileName).hasMatch();
}

QStringList StaleTemporaryFiles::remove(const QString& folder, const QDateTime& modifiedBefore)
{
    QStringList removed;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        { QStringLiteral("*.tmp-*") }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        // The wildcard also lets through names such as "a.tmp-X_Y", which the pattern refuses. A
        // file modified exactly at the limit stays.
        if (!isTemporaryName(entry.fileName()) || entry.lastModified() >= modifiedBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            removed.append(entry.fileName());
    }
    return removed;
}

} // namespace quorvel

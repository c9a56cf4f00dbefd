/*
 * Works out the data folder from the environment it is given and creates it when missing.
 */
#include "core/foundation/DataFolder.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace quorvel {

QString DataFolder::path(const QProcessEnvironment& environment)
{
    const QString overridden = environment.value(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);

    QString base = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = environment.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.local/share");
    // With only HOME=/home/u set this gives /home/u/.local/share/Quorvel; the override above is
    // used without that last part.
    return QDir::cleanPath(base + QStringLiteral("/Quorvel"));
}

bool DataFolder::ensureExists(const QString& folder)
{
    const QFileInfo info(folder);
    // A link to a folder passes too, and a folder already there keeps its mode.
    if (info.isDir())
        return true;
    if (info.exists())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), folderPermissions);
    return true;
}

} // namespace quorvel

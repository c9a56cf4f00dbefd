/*
 * Makes and vets folders meant for the current user alone. ensure() creates the folder and leaves
 * the verdict to check(), so one that was already there passes the same tests as a new one.
 * temporaryFolder() gathers up to two candidates from the environment and returns the first that
 * ensure() accepts.
 */
#include "core/shell/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::PrivateFolder {

State ensure(const QString& path)
{
    // An existing entry of whatever kind goes on to check(). Only the last level is made: a
    // missing parent gives cannotCreate.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return State::cannotCreate;
    return check(path);
}

State check(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // lstat: a symbolic link planted in the name is refused, not followed.
    struct stat status = {};
    if (::lstat(encoded.constData(), &status) != 0)
        return State::cannotCreate;
    if (!S_ISDIR(status.st_mode))
        return State::notAFolder;
    if (status.st_uid != ::getuid())
        return State::ownedByAnother;
    // One group or other bit is enough to refuse: 0750 & 0077 leaves 0050, while 0700 leaves 0.
    if ((status.st_mode & 0077) != 0)
        return State::openToOthers;
    return State::ours;
}

std::optional<QString> temporaryFolder(const QProcessEnvironment& environment)
{
    const QString name = QStringLiteral("/ombril-temporary");
    QStringList candidates;
    // Relative base folders are invalid and ignored, as the base directory rules say.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // The runtime folder has to exist already; only the cache folder is created on demand.
    if (!runtime.isEmpty() && !QDir::isRelativePath(runtime) && QDir(runtime).exists())
        candidates.append(runtime + name);
    QString cache = environment.value(QStringLiteral("XDG_CACHE_HOME"));
    if (cache.isEmpty() || QDir::isRelativePath(cache)) {
        const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
        // A relative home leaves `cache` empty, which drops this candidate.
        cache = QDir::isRelativePath(home) ? QString() : home + QStringLiteral("/.cache");
    }
    if (!cache.isEmpty() && QDir().mkpath(cache))
        candidates.append(cache + name);
    for (const QString& candidate : std::as_const(candidates)) {
        const QString path = QDir::cleanPath(candidate);
        if (ensure(path) == State::ours)
            return path;
    }
    return std::nullopt;
}

} // namespace quorvel::PrivateFolder

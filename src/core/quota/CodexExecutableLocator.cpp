/*
 * Finds the tool by checking a short list of fixed paths in order and returning the first whose
 * file passes the ownership and permission tests.
 */
#include "core/quota/CodexExecutableLocator.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::CodexExecutableLocator {

QStringList candidates(const QString& homeDirectory)
{
    return {
        QStringLiteral("/usr/local/bin/codex"),
        QStringLiteral("/usr/bin/codex"),
        homeDirectory + QStringLiteral("/.local/bin/codex"),
    };
}

bool isTrustedExecutable(const QString& path)
{
    struct stat info { };
    // Follows a symbolic link: what runs is the file it names.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Only the owner's execute bit is tested, and a directory fails as not regular.
    if (!S_ISREG(info.st_mode) || (info.st_mode & S_IXUSR) == 0)
        return false;
    if (info.st_uid != ::getuid() && info.st_uid != 0)
        return false;
    // Mode 0755 passes; 0775 fails because the group may write.
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<QString> locate(const QString& homeDirectory)
{
    for (const QString& path : candidates(homeDirectory)) {
        if (isTrustedExecutable(path))
            return path;
    }
    return std::nullopt;
}

} // namespace quorvel::CodexExecutableLocator

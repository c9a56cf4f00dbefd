#include "core/shell/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::PrivateFolder {

State ensure(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return State::cannotCreate;
    // lstat: a symbolic link planted in the name is refused, not followed.
    struct stat status = {};
    if (::lstat(encoded.constData(), &status) != 0)
        return State::cannotCreate;
    if (!S_ISDIR(status.st_mode))
        return State::notAFolder;
    if (status.st_uid != ::getuid())
        return State::ownedByAnother;
    if ((status.st_mode & 0077) != 0)
        return State::openToOthers;
    return State::ours;
}

} // namespace quorvel::PrivateFolder

#include "core/foundation/OwnLogFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::OwnLogFile {

int openForAppend(const QString& path)
{
    // Without O_NONBLOCK, opening a pipe for writing waits for a reader that never comes; with
    // it, the open fails at once or the check below turns the pipe away.
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || status.st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool append(const QString& path, const QByteArray& bytes)
{
    const int fd = openForAppend(path);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += step;
    }
    ::close(fd);
    return written == bytes.size();
}

} // namespace quorvel::OwnLogFile

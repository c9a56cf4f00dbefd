#include "core/foundation/AtomicFile.h"

#include "core/foundation/DataFileText.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

QString systemError(DataFileText::Message message, const QString& path)
{
    return DataFileText::text(message, path, DataFileText::reason(errno));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QByteArray temporaryName(const QByteArray& target)
{
    static thread_local std::mt19937_64 random { std::random_device {}() };
    return target + ".tmp-" + QByteArray::number(static_cast<qulonglong>(random()), 36);
}

} // namespace

AtomicFile::Outcome AtomicFile::write(
    const QString& path, const QByteArray& bytes, int permissions, Durability durability)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = temporaryName(target);
    const int fd = ::open(
        temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0)
        return { false, systemError(DataFileText::Message::createBeside, path) };
    // open() applies the umask; the caller's mode is what the file must carry.
    ::fchmod(fd, static_cast<mode_t>(permissions));

    const bool synced = durability == Durability::synced;
    const bool written = writeAll(fd, bytes) && (!synced || ::fsync(fd) == 0);
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        errno = savedErrno;
        return { false, systemError(DataFileText::Message::write, path) };
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.constData());
        errno = renameErrno;
        return { false, systemError(DataFileText::Message::replace, path) };
    }
    if (!synced)
        return { true, {} };
    // The rename itself must reach the disk too, or a crash can bring the old name back.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return { true, {} };
}

} // namespace quorvel

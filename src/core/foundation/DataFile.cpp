#include "core/foundation/DataFile.h"

#include "core/foundation/DataFileText.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace quorvel {
namespace {

std::atomic<DataFile::ReadCall> readCall { &::read };

QString reason()
{
    return DataFileText::reason(errno);
}

DataFile::Read unreadable(QString error)
{
    return { DataFile::State::unreadable, {}, std::move(error), 0 };
}

// Opening or reading the file failed with errno.
DataFile::Read failedToRead(const QString& path)
{
    const int errorNumber = errno;
    DataFile::Read read = unreadable(
        DataFileText::text(DataFileText::Message::read, path, DataFileText::reason(errorNumber)));
    read.errorNumber = errorNumber;
    return read;
}

QString notRegular(const QString& path)
{
    return DataFileText::text(DataFileText::Message::notRegular, path);
}

// The size of the regular file open at `fd`, or why it is not read.
std::variant<qint64, QString> readableSize(int fd, const QString& path, qint64 maxBytes)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return DataFileText::text(DataFileText::Message::read, path, reason());
    if (!S_ISREG(status.st_mode))
        return notRegular(path);
    if (status.st_size > maxBytes)
        return DataFileText::text(DataFileText::Message::tooLarge, path, QString::number(maxBytes));
    return qint64(status.st_size);
}

// Fresh memory is otherwise handed out a 4 KiB page at a time as read() fills it: for a history
// of hundreds of megabytes that costs the start most of a second, and a few milliseconds in
// huge pages.
void adviseHugePages(QByteArray& bytes)
{
    constexpr quintptr hugePage = 2 * 1024 * 1024;
    if (bytes.size() < qsizetype(4 * hugePage))
        return;
    const quintptr start = (quintptr(bytes.data()) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = (quintptr(bytes.data()) + quintptr(bytes.size())) & ~(hugePage - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), size_t(end - start), MADV_HUGEPAGE);
}

// Reads at most `maxBytes`, or fails: the size seen by fstat may grow while we read.
DataFile::Read readOpen(int fd, const QString& path, qint64 maxBytes)
{
    const std::variant<qint64, QString> size = readableSize(fd, path, maxBytes);
    if (const QString* error = std::get_if<QString>(&size))
        return unreadable(*error);
    const QString tooLarge
        = DataFileText::text(DataFileText::Message::tooLarge, path, QString::number(maxBytes));
    const qint64 fileSize = std::get<qint64>(size);
    QByteArray bytes(qsizetype(fileSize) + 1, Qt::Uninitialized);
    adviseHugePages(bytes);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxBytes)
                return unreadable(tooLarge);
            bytes.resize(std::min<qint64>(maxBytes + 1, used * 2 + 4096));
        }
        const ssize_t got = readCall.load()(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failedToRead(path);
        if (got == 0)
            break;
        used += got;
    }
    if (used > maxBytes)
        return unreadable(tooLarge);
    bytes.truncate(used);
    return { DataFile::State::read, std::move(bytes), {}, 0 };
}

} // namespace

bool DataFile::exists(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT;
}

qint64 DataFile::regularFileSize(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

DataFile::Read DataFile::read(const QString& path, qint64 maxBytes)
{
    if (!DataFile::exists(path))
        return {};
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failedToRead(path);
    Read result = readOpen(fd, path, maxBytes);
    ::close(fd);
    return result;
}

void DataFile::setReadCallForTesting(ReadCall call)
{
    readCall = call ? call : &::read;
}

AtomicFile::Outcome DataFile::write(const QString& path, const QByteArray& bytes, int permissions)
{
    return write(
        path, [&bytes](const AtomicFile::Sink& sink) { return sink(bytes); }, permissions);
}

AtomicFile::Outcome DataFile::write(
    const QString& path, const AtomicFile::Producer& produce, int permissions, WriteProgress* progress)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::lstat(name.constData(), &status) != 0) {
        if (errno == ENOENT)
            return AtomicFile::write(path, produce, permissions, AtomicFile::Durability::synced, progress);
        return { false, DataFileText::text(DataFileText::Message::replace, path, reason()) };
    }
    if (S_ISREG(status.st_mode))
        return AtomicFile::write(path, produce, permissions, AtomicFile::Durability::synced, progress);
    if (!S_ISLNK(status.st_mode))
        return { false, notRegular(path) };

    // Replacing the link itself would leave the file it names (in a dotfiles folder, say) stale.
    char resolved[PATH_MAX];
    struct stat target { };
    if (::realpath(name.constData(), resolved) == nullptr || ::stat(resolved, &target) != 0
        || !S_ISREG(target.st_mode) || target.st_uid != ::geteuid()) {
        return { false,
            DataFileText::text(DataFileText::Message::foreignLink, path, QFile::symLinkTarget(path)) };
    }
    return AtomicFile::write(
        QFile::decodeName(resolved), produce, permissions, AtomicFile::Durability::synced, progress);
}

} // namespace quorvel

/*
 * Condenses one stat() of a path into a value that can be compared to notice a changed or replaced
 * file.
 */
#include "core/foundation/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace quorvel {

namespace {

qint64 nanosecondsOf(const timespec& time)
{
    // Widened before multiplying; 2 s and 5 ns give 2'000'000'005.
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp { quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
        nanosecondsOf(status.st_mtim), nanosecondsOf(status.st_ctim) };
}

} // namespace quorvel

/*
 * Takes a file's identity, size and modification time from one stat call.
 */
#include "core/markdown/MarkdownFileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace quorvel {

std::optional<MarkdownFileStamp> MarkdownFileStamp::of(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2'000'000'005.
    return MarkdownFileStamp { quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}

} // namespace quorvel

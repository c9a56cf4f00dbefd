#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// What may be found at a data file's path that no store may wait on or read whole.
namespace unusualfiles {

// A named pipe: opening it for reading in the usual way waits for a writer for ever.
inline bool makePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool isPipe(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A sparse file of `size` bytes: huge to a reader, next to nothing on disk.
inline bool makeLargeFile(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

inline qint64 sizeOf(const QString& path)
{
    return QFile(path).size();
}

} // namespace unusualfiles

/*
 * Reads a file to its end into a growing buffer, without asking for its size.
 */
#include "core/foundation/KernelTextFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel::KernelTextFile {

std::optional<QByteArray> read(const QString& path)
{
    // Plain system calls: some of these files are read every second.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QByteArray bytes;
    qsizetype used = 0;
    for (;;) {
        // Keeps at least 4096 bytes free for each read: a request for none would return 0 and pass
        // for the end of the file.
        if (bytes.size() - used < 4096)
            bytes.resize(used + 16384);
        const ssize_t got = ::read(descriptor, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (got == 0)
            break;
        used += got;
    }
    ::close(descriptor);
    // The buffer grows ahead of the data, so its unused tail is cut off.
    bytes.truncate(used);
    return bytes;
}

} // namespace quorvel::KernelTextFile

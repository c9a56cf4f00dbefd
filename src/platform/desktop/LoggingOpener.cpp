#include "platform/desktop/LoggingOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

bool LoggingOpener::open(const QUrl& url)
{
    return appendOwnerOnly(m_logPath, url.toEncoded() + '\n');
}

bool LoggingOpener::appendOwnerOnly(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // O_APPEND makes the line one write at the end, so lines already there are never touched.
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            ::close(descriptor);
            return false;
        }
        written += step;
    }
    ::close(descriptor);
    return true;
}

} // namespace quorvel

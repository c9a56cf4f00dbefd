#include "platform/desktop/LoggingOpener.h"

#include "core/foundation/OwnLogFile.h"

#include <QDir>
#include <QFileInfo>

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
    return OwnLogFile::append(path, bytes);
}

} // namespace quorvel

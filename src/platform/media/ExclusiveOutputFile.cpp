/*
 * Tries numbered variants of a file name until one can be newly created, and returns its path with
 * the open descriptor.
 */
#include "platform/media/ExclusiveOutputFile.h"

#include "core/recording/RecordingOutputNaming.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace quorvel {

namespace {

// Enough numbered names for many recordings in one second.
constexpr int maximumNameAttempts = 100;

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

ExclusiveOutputFile ExclusiveOutputFile::create(const QString& folder, const QString& fileName)
{
    for (int attempt = 1; attempt <= maximumNameAttempts; ++attempt) {
        const QString path
            = QDir(folder).filePath(RecordingOutputNaming::numberedFileName(fileName, attempt));
        // O_EXCL makes the check and the creation one step, so two processes cannot both get the
        // same name.
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            return { path, fd, std::nullopt };
        // Only a taken name is worth another attempt; a missing folder or denied permission would
        // fail again.
        if (errno != EEXIST)
            return { {}, -1, systemErrorText(errno) };
    }
    return { {}, -1, systemErrorText(EEXIST) };
}

} // namespace quorvel

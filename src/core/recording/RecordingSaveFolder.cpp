/*
 * Picks the save folder by falling through a list of candidates, and separately tests whether a
 * folder accepts new files by making one. Choosing checks only that a folder exists, so a chosen
 * folder that is read-only is still returned.
 */
#include "core/recording/RecordingSaveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace quorvel {

QString RecordingSaveFolder::choose(
    const std::optional<QString>& chosen, const QString& desktop, const QString& videos, const QString& home)
{
    if (chosen) {
        const QString expanded = chosen->startsWith(u'~') ? home + chosen->mid(1) : *chosen;
        if (QFileInfo(expanded).isDir())
            return expanded;
    }
    switch (defaultPlace(desktop, videos)) {
    case DefaultPlace::desktop:
        return desktop;
    case DefaultPlace::videos:
        return videos;
    case DefaultPlace::home:
        break;
    }
    return home;
}

RecordingSaveFolder::DefaultPlace RecordingSaveFolder::defaultPlace(
    const QString& desktop, const QString& videos)
{
    const auto exists = [](const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); };
    if (exists(desktop))
        return DefaultPlace::desktop;
    return exists(videos) ? DefaultPlace::videos : DefaultPlace::home;
}

std::optional<int> RecordingSaveFolder::creationError(const QString& folder)
{
    // mkstemp writes the unique name over the X's in place, so the buffer must be writable, and it
    // then holds the path to unlink.
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".ombril-XXXXXX")));
    const int descriptor = ::mkstemp(probe.data());
    // errno is read at once, before another call can overwrite it.
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    return std::nullopt;
}

} // namespace quorvel

/*
 * Replaces a document's file through AtomicFile, after following a symbolic link to its target and
 * choosing the mode for the result.
 */
#include "core/markdown/MarkdownFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quorvel {
namespace {

constexpr int newFileMode = 0644;

} // namespace

QString MarkdownFileWriter::resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // A dangling link still names the file to create.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

AtomicFile::Outcome MarkdownFileWriter::write(const QString& path, const QByteArray& bytes)
{
    // Resolved first, so that the mode is read from the very file that is written, not from the
    // link.
    const QString target = resolvedPath(path);
    int mode = newFileMode;
    struct stat status { };
    // When stat fails, as for a new file, the default mode stands.
    if (::stat(QFile::encodeName(target).constData(), &status) == 0)
        mode = static_cast<int>(status.st_mode & 07777);
    return AtomicFile::write(target, bytes, mode);
}

} // namespace quorvel

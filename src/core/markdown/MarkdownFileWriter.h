#pragma once

#include "core/foundation/AtomicFile.h"

#include <QByteArray>
#include <QString>

namespace quorvel {

// Saves a document over its file in one step. A symbolic link stays a link: the file it points to
// is replaced. The replaced file's permission bits are kept; a new file gets 0644.
class MarkdownFileWriter {
public:
    MarkdownFileWriter() = delete;

    static AtomicFile::Outcome write(const QString& path, const QByteArray& bytes);
    // Where the bytes land: the link's final target, or the path itself.
    static QString resolvedPath(const QString& path);
};

} // namespace quorvel

#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Which file is at a path, and which of its versions: another program that writes the file,
// replaces it or moves another one there changes its stamp. Blocking (one stat).
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    // Also moves with a change of owner, mode or extended attributes, which leave the bytes alone.
    qint64 changedNanoseconds = 0;

    // Through symbolic links; nothing when nothing is there or it cannot be looked at.
    static std::optional<FileStamp> of(const QString& path);

    // The same file with the same bytes, as far as a stat tells; the change time is left out, as a
    // sync client's attributes or a chmod move it without touching the text.
    bool sameContentAs(const FileStamp& other) const;

    bool operator==(const FileStamp&) const = default;
};

} // namespace quorvel

#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Which file is at a path, and which of its versions: another program that writes the file,
// replaces it or moves another one there changes its stamp, and so does one that only touches it
// (FileVersion then tells by the bytes). Blocking (one stat).
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    // Also moves with a change of owner, mode or extended attributes, which leave the bytes alone.
    qint64 changedNanoseconds = 0;

    // Through symbolic links; nothing when nothing is there or it cannot be looked at.
    static std::optional<FileStamp> of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};

} // namespace quorvel

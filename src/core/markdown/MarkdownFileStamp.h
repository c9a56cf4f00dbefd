#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Which file is at a path, and which of its versions: another program that writes the file,
// replaces it or moves another one there changes its stamp. Blocking (one stat).
struct MarkdownFileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;

    // Through symbolic links; nothing when nothing is there or it cannot be looked at.
    static std::optional<MarkdownFileStamp> of(const QString& path);

    bool operator==(const MarkdownFileStamp&) const = default;
};

} // namespace quorvel

#pragma once

#include "core/foundation/FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorvel {

// A file as this program last read or wrote it: its stamp then and a digest of its bytes. Another
// program that touches the file, changes its mode, or puts the same bytes back under its name (as
// editors and sync clients save, by a rename) moves the stamp and leaves the bytes: only a change
// of the bytes is a change.
struct FileVersion {
    FileStamp stamp;
    QByteArray digest;

    FileVersion(const FileStamp& stamp, QByteArrayView bytes);
    // Nothing when the file could not be looked at: then there is nothing to compare with.
    static std::optional<FileVersion> of(const std::optional<FileStamp>& stamp, QByteArrayView bytes);

    enum class OnDisk { same, changed, gone, unreadable };
    struct Comparison {
        OnDisk state = OnDisk::gone;
        // same: the stamp found, for the version to take so that the next look needs no read.
        std::optional<FileStamp> stamp {};
        // changed: the bytes found.
        QByteArray bytes {};
        // unreadable: why, naming the file, for the user.
        QString error {};
    };

    // What is at `path` now: the same bytes when the stamp is unchanged or the bytes, read whole up
    // to `largestBytes`, have this digest. Blocking (a stat, then a read only when the stamp moved),
    // so a file that can be large is compared off the window's thread. A link to nothing, a pipe,
    // a folder or a larger file is unreadable.
    Comparison comparedWithDisk(const QString& path, qint64 largestBytes) const;

    bool operator==(const FileVersion&) const = default;
};

} // namespace quorvel

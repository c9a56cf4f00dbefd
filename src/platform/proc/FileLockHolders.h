#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace quorvel {

// Who holds a whole-file lock (flock, or a process's POSIX lock), as the kernel tells in
// /proc/locks. The process ids there are this process's namespace's; one the kernel cannot name
// here (another namespace's) reads as none. The lock table names a file by its inode and by the
// device of its super block, which is not always the device stat gives (every btrfs subvolume
// has one of its own): a lock is matched by its inode, and its holder is then confirmed to have
// the very file open, as stat tells for both. (F_GETLK would name the holder of a POSIX lock
// only; an flock is invisible to it.)
class FileLockHolders {
public:
    FileLockHolders() = delete;

    // A file as stat tells it: its device and its inode.
    struct FileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId&) const = default;
    };
    // Reads the identity of the file a path names, following links (a /proc/<pid>/fd entry too).
    using FileIdReader = std::function<std::optional<FileId>(const QString& path)>;
    static std::optional<FileId> statusOf(const QString& path);

    // The process holding a write lock on the file open as `descriptor`; waiters do not count.
    static std::optional<qint64> holderOf(int descriptor, const FileIdReader& idOf = statusOf);
    // Whether `processId` holds a write lock on a file it has open under a path that `matches`
    // (also one removed or replaced since).
    static bool holdsLockOnFileNamed(qint64 processId, const std::function<bool(const QString&)>& matches,
        const FileIdReader& idOf = statusOf);
    // The processes but this one that hold a write lock on a file they have open under a path
    // that `matches`, also one removed or replaced since.
    static QList<qint64> holdersOfFileNamed(
        const std::function<bool(const QString&)>& matches, const FileIdReader& idOf = statusOf);
};

} // namespace quorvel

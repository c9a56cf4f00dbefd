#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace quorvel {

// Who holds a whole-file lock (flock, or a process's POSIX lock), as the kernel tells in
// /proc/locks, read once for each question. The process ids there are this process's namespace's;
// one the kernel cannot name here (another namespace's) reads as none. The lock table names a
// file by its inode and by the device of its super block, which is not always the device stat
// gives (every btrfs subvolume has one of its own): a lock is matched by its inode, and its holder
// is then confirmed to have the very file open, as stat tells for both. (F_GETLK would name the
// holder of a POSIX lock only; an flock is invisible to it.) Only the open files of the processes
// a question is about are read, each process's once: other programs may hold hundreds of locks
// among thousands of open files.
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
    // Whether a process that holds some write lock may be the holder looked for.
    using ProcessFilter = std::function<bool(qint64 processId)>;

    // The process holding a write lock on the file open as `descriptor`; waiters do not count.
    static std::optional<qint64> holderOf(int descriptor, const FileIdReader& idOf = statusOf);
    // Whether `processId` holds a write lock on a file it has open under a name that `nameMatches`
    // (also one removed or replaced since), in whatever folder.
    static bool holdsLockOnFileNamed(qint64 processId,
        const std::function<bool(const QString& name)>& nameMatches, const FileIdReader& idOf = statusOf);
    // The processes but this one, of those `mayHold` lets through, that hold a write lock on a file
    // they have open under the name of one of `paths` in its folder, also one removed or replaced
    // since. The folder is compared by identity, not by the text of its path: /proc names it as
    // resolved, and the path asked about may lead there through a link. A folder that is gone has
    // no identity left: a file that was in it is known by the path it had.
    static QList<qint64> holdersOfFilesAt(
        const QStringList& paths, const ProcessFilter& mayHold, const FileIdReader& idOf = statusOf);
};

} // namespace quorvel

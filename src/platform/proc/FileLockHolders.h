#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace quorvel {

// Who holds a whole-file lock (flock, or a process's POSIX lock), as the kernel tells in
// /proc/locks. The process ids there are this process's namespace's; one the kernel cannot name
// here (another namespace's) reads as none.
class FileLockHolders {
public:
    FileLockHolders() = delete;

    // The process holding a write lock on the file open as `descriptor`; waiters do not count.
    static std::optional<qint64> holderOf(int descriptor);
    // Whether `processId` holds a write lock on a file it has open under a name that `matches`
    // (also one removed since).
    static bool holdsLockOnFileNamed(qint64 processId, const std::function<bool(const QString&)>& matches);
};

} // namespace quorvel

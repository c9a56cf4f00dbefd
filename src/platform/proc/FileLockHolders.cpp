#include "platform/proc/FileLockHolders.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

struct HeldLock {
    qint64 processId = 0;
    quint64 inode = 0;
};

// The granted write locks: "1: FLOCK  ADVISORY  WRITE 4242 00:1a:8812 0 EOF". A line with "->"
// is a process waiting for the lock above it; OFD locks name no process (-1). The device
// (00:1a) is left: it need not be the one stat gives.
QList<HeldLock> heldWriteLocks()
{
    QList<HeldLock> held;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return held;
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) == "->" || fields.at(3) != "WRITE")
            continue;
        const QList<QByteArray> file = fields.at(5).split(':');
        bool isNumber = false;
        const qint64 processId = fields.at(4).toLongLong(&isNumber);
        bool isInode = false;
        const quint64 inode = file.value(2).toULongLong(&isInode);
        if (!isNumber || processId <= 0 || file.size() != 3 || !isInode)
            continue;
        held.append({ processId, inode });
    }
    return held;
}

QString descriptorFolder(qint64 processId)
{
    return QStringLiteral("/proc/%1/fd").arg(processId);
}

QStringList descriptorsOf(qint64 processId)
{
    return QDir(descriptorFolder(processId)).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
}

bool hasFileOpen(
    qint64 processId, const FileLockHolders::FileId& file, const FileLockHolders::FileIdReader& idOf)
{
    const QString folder = descriptorFolder(processId);
    for (const QString& descriptor : descriptorsOf(processId)) {
        if (idOf(folder + QLatin1Char('/') + descriptor) == file)
            return true;
    }
    return false;
}

bool holdsLockOnFileNamedIn(const QList<HeldLock>& locks, qint64 processId,
    const std::function<bool(const QString&)>& matches, const FileLockHolders::FileIdReader& idOf)
{
    QSet<quint64> locked;
    for (const HeldLock& lock : locks) {
        if (lock.processId == processId)
            locked.insert(lock.inode);
    }
    if (locked.isEmpty())
        return false;
    const QString folder = descriptorFolder(processId);
    for (const QString& descriptor : descriptorsOf(processId)) {
        const QString link = folder + QLatin1Char('/') + descriptor;
        // A lock file removed or replaced while held (a runtime folder cleared under a running
        // copy) is still held: its path is read without the kernel's " (deleted)".
        QString path = QFile::symLinkTarget(link);
        if (path.endsWith(QStringLiteral(" (deleted)")))
            path.chop(qsizetype(sizeof " (deleted)") - 1);
        if (!matches(path))
            continue;
        // The file it has open, locked by it: the lock is on this very file.
        if (const std::optional<FileLockHolders::FileId> file = idOf(link);
            file && locked.contains(file->inode))
            return true;
    }
    return false;
}

} // namespace

std::optional<FileLockHolders::FileId> FileLockHolders::statusOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileId { static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino) };
}

std::optional<qint64> FileLockHolders::holderOf(int descriptor, const FileIdReader& idOf)
{
    const std::optional<FileId> file = idOf(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
    if (!file)
        return std::nullopt;
    for (const HeldLock& lock : heldWriteLocks()) {
        if (lock.inode == file->inode && hasFileOpen(lock.processId, *file, idOf))
            return lock.processId;
    }
    return std::nullopt;
}

bool FileLockHolders::holdsLockOnFileNamed(
    qint64 processId, const std::function<bool(const QString&)>& matches, const FileIdReader& idOf)
{
    return holdsLockOnFileNamedIn(heldWriteLocks(), processId, matches, idOf);
}

QList<qint64> FileLockHolders::holdersOfFileNamed(
    const std::function<bool(const QString&)>& matches, const FileIdReader& idOf)
{
    const QList<HeldLock> locks = heldWriteLocks();
    QList<qint64> holders;
    for (const HeldLock& lock : locks) {
        if (lock.processId != ::getpid() && !holders.contains(lock.processId)
            && holdsLockOnFileNamedIn(locks, lock.processId, matches, idOf))
            holders.append(lock.processId);
    }
    return holders;
}

} // namespace quorvel

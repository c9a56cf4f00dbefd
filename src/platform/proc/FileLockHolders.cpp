#include "platform/proc/FileLockHolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quorvel {
namespace {

struct HeldLock {
    qint64 processId = 0;
    unsigned int deviceMajor = 0;
    unsigned int deviceMinor = 0;
    quint64 inode = 0;
};

// The granted write locks: "1: FLOCK  ADVISORY  WRITE 4242 00:1a:8812 0 EOF". A line with "->"
// is a process waiting for the lock above it; OFD locks name no process (-1).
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
        if (!isNumber || processId <= 0 || file.size() != 3)
            continue;
        held.append({ processId, file.at(0).toUInt(nullptr, 16), file.at(1).toUInt(nullptr, 16),
            file.at(2).toULongLong() });
    }
    return held;
}

bool isFile(const HeldLock& lock, const struct stat& status)
{
    return lock.inode == status.st_ino && lock.deviceMajor == major(status.st_dev)
        && lock.deviceMinor == minor(status.st_dev);
}

} // namespace

std::optional<qint64> FileLockHolders::holderOf(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    for (const HeldLock& lock : heldWriteLocks()) {
        if (isFile(lock, status))
            return lock.processId;
    }
    return std::nullopt;
}

bool FileLockHolders::holdsLockOnFileNamed(
    qint64 processId, const std::function<bool(const QString&)>& matches)
{
    QList<HeldLock> own;
    for (const HeldLock& lock : heldWriteLocks()) {
        if (lock.processId == processId)
            own.append(lock);
    }
    if (own.isEmpty())
        return false;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(processId);
    const QStringList descriptors = QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& descriptor : descriptors) {
        const QString link = folder + QLatin1Char('/') + descriptor;
        // A lock file removed while held (a runtime folder cleared under a running copy) is
        // still held: its name is read without the kernel's " (deleted)".
        QString name = QFileInfo(QFile::symLinkTarget(link)).fileName();
        if (name.endsWith(QStringLiteral(" (deleted)")))
            name.chop(qsizetype(sizeof " (deleted)") - 1);
        if (!matches(name))
            continue;
        struct stat status = {};
        if (::stat(QFile::encodeName(link).constData(), &status) != 0)
            continue;
        for (const HeldLock& lock : std::as_const(own)) {
            if (isFile(lock, status))
                return true;
        }
    }
    return false;
}

} // namespace quorvel

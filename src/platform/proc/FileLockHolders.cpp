#include "platform/proc/FileLockHolders.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

// The inodes of the files each process holds a granted write lock on.
using LockedFiles = QHash<qint64, QSet<quint64>>;

// "1: FLOCK  ADVISORY  WRITE 4242 00:1a:8812 0 EOF". A line with "->" is a process waiting for
// the lock above it; OFD locks name no process (-1). The device (00:1a) is left: it need not be
// the one stat gives.
LockedFiles heldWriteLocks()
{
    LockedFiles held;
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
        held[processId].insert(inode);
    }
    return held;
}

QString descriptorFolder(qint64 processId)
{
    return QStringLiteral("/proc/%1/fd/").arg(processId);
}

// The entries of /proc/<pid>/fd, read as they are: a directory listing that tells files from
// other entries would stat every one.
QStringList descriptorsOf(qint64 processId)
{
    QStringList descriptors;
    DIR* const folder = ::opendir(QFile::encodeName(descriptorFolder(processId)).constData());
    if (!folder)
        return descriptors;
    while (const dirent* const entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.')
            descriptors.append(QString::fromLatin1(entry->d_name));
    }
    ::closedir(folder);
    return descriptors;
}

// The path the kernel gives an open file, without its " (deleted)" when it was removed or
// replaced since (a runtime folder cleared under a running copy); not a path for a socket or a
// pipe ("socket:[4242]").
QString openedPath(const QString& link)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    if (length <= 0 || target[0] != '/')
        return {};
    QString path = QFile::decodeName(QByteArray(target, length));
    if (path.endsWith(QStringLiteral(" (deleted)")))
        path.chop(qsizetype(sizeof " (deleted)") - 1);
    return path;
}

// Whether the process has a file open that `isWanted` by its path, and holds a lock on it.
bool holdsLockOnOpenFile(qint64 processId, const QSet<quint64>& locked,
    const std::function<bool(const QString&)>& isWanted, const FileLockHolders::FileIdReader& idOf)
{
    const QString folder = descriptorFolder(processId);
    for (const QString& descriptor : descriptorsOf(processId)) {
        const QString link = folder + descriptor;
        const QString path = openedPath(link);
        if (path.isEmpty() || !isWanted(path))
            continue;
        // The file it has open, locked by it: the lock is on this very file.
        if (const std::optional<FileLockHolders::FileId> file = idOf(link);
            file && locked.contains(file->inode))
            return true;
    }
    return false;
}

QString nameIn(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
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
    const LockedFiles locks = heldWriteLocks();
    for (auto it = locks.cbegin(); it != locks.cend(); ++it) {
        if (!it->contains(file->inode))
            continue;
        const QString folder = descriptorFolder(it.key());
        for (const QString& opened : descriptorsOf(it.key())) {
            if (idOf(folder + opened) == file)
                return it.key();
        }
    }
    return std::nullopt;
}

bool FileLockHolders::holdsLockOnFileNamed(
    qint64 processId, const std::function<bool(const QString&)>& nameMatches, const FileIdReader& idOf)
{
    const QSet<quint64> locked = heldWriteLocks().value(processId);
    return !locked.isEmpty()
        && holdsLockOnOpenFile(
            processId, locked, [&](const QString& path) { return nameMatches(nameIn(path)); }, idOf);
}

QList<qint64> FileLockHolders::holdersOfFilesAt(
    const QStringList& paths, const ProcessFilter& mayHold, const FileIdReader& idOf)
{
    struct Wanted {
        QString name;
        QString folder;
        std::optional<FileId> folderId;
    };
    QList<Wanted> wanted;
    for (const QString& path : paths)
        wanted.append({ nameIn(path), folderOf(path), idOf(folderOf(path)) });
    const auto isWanted = [&](const QString& opened) {
        const QString name = nameIn(opened);
        return std::any_of(wanted.cbegin(), wanted.cend(), [&](const Wanted& file) {
            if (file.name != name)
                return false;
            return file.folderId ? idOf(folderOf(opened)) == file.folderId : folderOf(opened) == file.folder;
        });
    };
    QList<qint64> holders;
    const LockedFiles locks = heldWriteLocks();
    for (auto it = locks.cbegin(); it != locks.cend(); ++it) {
        if (it.key() != ::getpid() && mayHold(it.key()) && holdsLockOnOpenFile(it.key(), *it, isWanted, idOf))
            holders.append(it.key());
    }
    return holders;
}

} // namespace quorvel

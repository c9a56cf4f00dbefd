#include "core/foundation/AtomicFile.h"

#include "core/foundation/DataFileText.h"
#include "core/foundation/WriteProgress.h"

#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

QString systemError(DataFileText::Message message, const QString& path)
{
    return DataFileText::text(message, path, DataFileText::reason(errno));
}

// Marks a wait for the disk to take bytes already handed to it.
class DiskWait {
public:
    explicit DiskWait(WriteProgress* progress)
        : m_progress(progress)
    {
        if (m_progress)
            m_progress->waitingForDisk(true);
    }
    ~DiskWait()
    {
        if (m_progress)
            m_progress->waitingForDisk(false);
    }
    DiskWait(const DiskWait&) = delete;
    DiskWait& operator=(const DiskWait&) = delete;

private:
    WriteProgress* const m_progress;
};

bool syncFile(int fd, WriteProgress* progress)
{
    const DiskWait wait(progress);
    return ::fsync(fd) == 0;
}

// Writes the temporary file block by block. A synced write starts each full block on its way to
// the disk and waits for the block before it, so the closing fsync has little left and the bytes
// are seen reaching the disk as they go: one fsync of hundreds of megabytes is a wait of seconds
// in which nothing shows whether the disk still moves.
class BlockWriter {
public:
    static constexpr qsizetype blockBytes = qsizetype(8) << 20;

    BlockWriter(int fd, bool synced, WriteProgress* progress)
        : m_fd(fd)
        , m_synced(synced)
        , m_progress(progress)
    {
    }

    bool write(QByteArrayView piece)
    {
        while (!piece.isEmpty()) {
            const qsizetype size = std::min(piece.size(), blockBytes);
            ssize_t written = 0;
            {
                // A write blocks only while the disk drains the bytes written before it.
                const DiskWait wait(m_progress);
                written = ::write(m_fd, piece.data(), static_cast<size_t>(size));
            }
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            piece = piece.sliced(written);
            m_written += written;
            moved();
            if (m_synced && m_written - m_started >= blockBytes)
                sendBlock();
        }
        return true;
    }

private:
    void sendBlock()
    {
        // Advice only: where the file system cannot do it, the closing fsync does it all.
        ::sync_file_range(m_fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
        if (m_waited < m_started) {
            const DiskWait wait(m_progress);
            ::sync_file_range(m_fd, m_waited, m_started - m_waited,
                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            moved();
        }
        m_waited = m_started;
        m_started = m_written;
    }

    void moved()
    {
        if (m_progress)
            m_progress->advanced();
    }

    const int m_fd;
    const bool m_synced;
    WriteProgress* const m_progress;
    off64_t m_written = 0;
    off64_t m_started = 0; // bytes before this were sent to the disk
    off64_t m_waited = 0; // bytes before this reached it
};

QByteArray temporaryName(const QByteArray& target)
{
    static thread_local std::mt19937_64 random { std::random_device {}() };
    return target + ".tmp-" + QByteArray::number(static_cast<qulonglong>(random()), 36);
}

// How the whole temporary file takes the target's name.
enum class Publish {
    replacing, // over whatever has the name
    asNew, // only where nothing has it: EEXIST otherwise
};

int renameAsNew(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // Some network and FUSE file systems cannot rename so; a hard link fails on a taken name too.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return -1;
    // Neither (FAT): only this instance writes in its data folders, so a look first is enough.
    struct stat status { };
    if (::lstat(to, &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

AtomicFile::Outcome writeAndPublish(const QString& path, const AtomicFile::Producer& produce, int permissions,
    AtomicFile::Durability durability, WriteProgress* progress, Publish publish)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = temporaryName(target);
    const int fd = ::open(
        temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0)
        return { false, systemError(DataFileText::Message::createBeside, path) };
    // open() applies the umask; the caller's mode is what the file must carry.
    ::fchmod(fd, static_cast<mode_t>(permissions));

    const bool synced = durability == AtomicFile::Durability::synced;
    BlockWriter writer(fd, synced, progress);
    bool failed = false;
    const bool produced = produce([&writer, &failed](QByteArrayView piece) {
        failed = failed || !writer.write(piece);
        return !failed;
    });
    const bool written = produced && !failed && (!synced || syncFile(fd, progress));
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        if (produced || failed) {
            errno = savedErrno;
            return { false, systemError(DataFileText::Message::write, path) };
        }
        return { false, {} };
    }
    const int renamed = publish == Publish::replacing
        ? ::rename(temporary.constData(), target.constData())
        : renameAsNew(temporary.constData(), target.constData());
    if (renamed != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.constData());
        if (renameErrno == EEXIST && publish == Publish::asNew)
            return { false, {}, true };
        errno = renameErrno;
        return { false,
            systemError(
                publish == Publish::replacing ? DataFileText::Message::replace : DataFileText::Message::write,
                path) };
    }
    if (!synced)
        return { true, {} };
    // The rename itself must reach the disk too, or a crash can bring the old name back.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        syncFile(folderFd, progress);
        ::close(folderFd);
    }
    return { true, {} };
}

} // namespace

AtomicFile::Outcome AtomicFile::write(
    const QString& path, const QByteArray& bytes, int permissions, Durability durability)
{
    return write(
        path, [&bytes](const Sink& sink) { return sink(bytes); }, permissions, durability);
}

AtomicFile::Outcome AtomicFile::write(const QString& path, const Producer& produce, int permissions,
    Durability durability, WriteProgress* progress)
{
    return writeAndPublish(path, produce, permissions, durability, progress, Publish::replacing);
}

AtomicFile::Outcome AtomicFile::createNew(const QString& path, const QByteArray& bytes, int permissions)
{
    return writeAndPublish(
        path, [&bytes](const Sink& sink) { return sink(bytes); }, permissions, Durability::synced, nullptr,
        Publish::asNew);
}

} // namespace quorvel

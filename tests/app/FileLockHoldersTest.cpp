#include "platform/proc/FileLockHolders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// A process of its own holds the lock, as a running Ombril holds the instance's.
class LockingChild {
public:
    explicit LockingChild(const QString& path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
            const char locked = file >= 0 && ::flock(file, LOCK_EX) == 0 ? 'y' : 'n';
            (void)::write(ready[1], &locked, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char locked = 'n';
        m_locked = ::read(ready[0], &locked, 1) == 1 && locked == 'y';
        ::close(ready[0]);
    }
    ~LockingChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

// As on btrfs, where stat gives each subvolume's own device number while the lock table names
// the file system's: every file read here has a device that /proc/locks never shows.
std::optional<FileLockHolders::FileId> onASubvolume(const QString& path)
{
    std::optional<FileLockHolders::FileId> file = FileLockHolders::statusOf(path);
    if (file)
        file->device += 0x1000;
    return file;
}

} // namespace

TEST(FileLockHolders, TheHolderIsFoundWhateverDeviceNumberStatGives)
{
    const struct {
        const char* name;
        FileLockHolders::FileIdReader idOf;
    } readers[] = { { "same device", FileLockHolders::statusOf }, { "subvolume device", onASubvolume } };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instance.socket.lock"));
    const LockingChild holder(path);
    ASSERT_TRUE(holder.locked());
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(file, 0);
    const auto isPath = [&path](const QString& opened) { return opened == path; };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        EXPECT_EQ(FileLockHolders::holderOf(file, reader.idOf), std::optional<qint64>(holder.pid()));
        EXPECT_TRUE(FileLockHolders::holdsLockOnFileNamed(holder.pid(), isPath, reader.idOf));
        EXPECT_EQ(FileLockHolders::holdersOfFileNamed(isPath, reader.idOf), QList<qint64> { holder.pid() });
    }
    // Another file with the same name, as a runtime folder's clean-up and a new launch leave it:
    // its holder is still found, by the name the file had.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(FileLockHolders::holdersOfFileNamed(isPath, onASubvolume), QList<qint64> { holder.pid() });
    const int unlocked = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(FileLockHolders::holderOf(unlocked, onASubvolume), std::nullopt);
    ::close(unlocked);
    ::close(file);
}

#include "platform/proc/FileLockHolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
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

bool anyProcess(qint64)
{
    return true;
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
    const auto isName = [](const QString& name) { return name == QStringLiteral("instance.socket.lock"); };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        EXPECT_EQ(FileLockHolders::holderOf(file, reader.idOf), std::optional<qint64>(holder.pid()));
        EXPECT_TRUE(FileLockHolders::holdsLockOnFileNamed(holder.pid(), isName, reader.idOf));
        EXPECT_EQ(FileLockHolders::holdersOfFilesAt({ path }, anyProcess, reader.idOf),
            QList<qint64> { holder.pid() });
    }
    // Another file with the same name, as a runtime folder's clean-up and a new launch leave it:
    // its holder is still found, by the name the file had.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(FileLockHolders::holdersOfFilesAt({ path }, anyProcess, onASubvolume),
        QList<qint64> { holder.pid() });
    const int unlocked = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(FileLockHolders::holderOf(unlocked, onASubvolume), std::nullopt);
    ::close(unlocked);
    ::close(file);
}

// A runtime folder under a home or cache folder reached through a link: /proc names the holder's
// file by its resolved path, the launch asks by the linked one, and the holder is found all the
// same, also once the file went (its folder too, or made again), and only in that folder.
TEST(FileLockHolders, TheHolderIsFoundByTheFilesFolderWhateverPathLeadsThere)
{
    QTemporaryDir base;
    const QString real = base.filePath(QStringLiteral("real"));
    const QString linked = base.filePath(QStringLiteral("linked"));
    const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(real) && QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(real, linked));
    const QString name = QStringLiteral("/instance.socket.lock");
    const struct {
        const char* name;
        QString heldAs;
        QString askedAs;
        std::function<void()> afterwards;
        bool mayHold;
        bool found;
    } cases[] = {
        { "held as resolved, asked through the link", real + name, linked + name, [] {}, true, true },
        { "held through the link, asked as resolved", linked + name, real + name, [] {}, true, true },
        { "removed, asked through the link", real + name, linked + name, [&] { QFile::remove(real + name); },
            true, true },
        { "removed and made again, asked through the link", linked + name, linked + name,
            [&] {
                QFile::remove(real + name);
                QFile(linked + name).open(QIODevice::WriteOnly);
            },
            true, true },
        { "folder removed and made again", real + name, linked + name,
            [&] {
                QDir(real).removeRecursively();
                QDir().mkpath(real);
            },
            true, true },
        { "folder removed, asked by the path it had", real + name, real + name,
            [&] { QDir(real).removeRecursively(); }, true, true },
        { "the same name in another folder", elsewhere + name, linked + name, [] {}, true, false },
        { "a process that cannot be the holder", real + name, linked + name, [] {}, false, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QDir().mkpath(real);
        const LockingChild holder(row.heldAs);
        ASSERT_TRUE(holder.locked());
        row.afterwards();
        const QList<qint64> expected = row.found ? QList<qint64> { holder.pid() } : QList<qint64> {};
        for (const FileLockHolders::FileIdReader& idOf :
            { FileLockHolders::FileIdReader(FileLockHolders::statusOf),
                FileLockHolders::FileIdReader(onASubvolume) }) {
            EXPECT_EQ(FileLockHolders::holdersOfFilesAt(
                          { elsewhere + QStringLiteral("/other.lock"), row.askedAs },
                          [&](qint64 processId) { return row.mayHold && processId == holder.pid(); }, idOf),
                expected);
        }
        QFile::remove(row.heldAs);
    }
}

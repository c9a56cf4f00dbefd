#include "app/shell/SingleInstance.h"
#include "core/foundation/DataFolder.h"
#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

// Who runs when launches meet: what a quit or a crash left never keeps one out, launches at the
// same moment share one Ombril, a launch during a quit waits for it, and whatever happens to the
// runtime folder's files a launch reaches the running Ombril (the real ombril process).
namespace {
using namespace x11kit;

// The runtime folder both ombril and this test see, so that the test names the same lock file.
class SharedRuntimeFolder {
public:
    explicit SharedRuntimeFolder(OmbrilLauncher& ombril)
        : m_previous(qgetenv("XDG_RUNTIME_DIR"))
        , m_path(ombril.file(QStringLiteral("runtime")))
    {
        QDir().mkpath(m_path);
        ::chmod(QFile::encodeName(m_path).constData(), 0700);
        ombril.set("XDG_RUNTIME_DIR", m_path);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_path));
        m_socket = quorvel::SingleInstance::socketPath(quorvel::DataFolder::path(ombril.environment()));
    }
    ~SharedRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_previous); }
    QString socket() const { return m_socket; }

private:
    QByteArray m_previous;
    QString m_path;
    QString m_socket;
};

// Files open in a stand-in editor that records each message it reads.
void recordOpenedFiles(OmbrilLauncher& ombril)
{
    ombril.set("QUORVEL_MARKDOWN_EDITOR",
        QStringLiteral(QUORVEL_TEST_SOURCE_DIR) + QStringLiteral("/../../app/fake-markdown-editor.py"));
    ombril.set("FAKE_EDITOR_RECORD", ombril.file(QStringLiteral("editor-received")));
}

bool opened(OmbrilLauncher& ombril, const QString& file)
{
    return fileContents(ombril.file(QStringLiteral("editor-received"))).contains(QFile::encodeName(file));
}

// Whether the process's main thread sleeps in a plain sleep (nanosleep, clock_nanosleep), as the
// quit's stall does; an idle event loop waits in poll instead.
bool sleepsInTheStall(qint64 processId)
{
    const QByteArray call = fileContents(QStringLiteral("/proc/%1/task/%1/syscall").arg(processId));
    const QByteArray number = call.left(call.indexOf(' '));
    return number == "35" || number == "230";
}

// Without waiting: a connection the socket takes, or one that would wait for a place, is not a
// refusal.
bool refusesConnections(const QString& path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(
        address.sun_path, encoded.constData(), std::min<size_t>(encoded.size(), sizeof address.sun_path - 1));
    const bool refused
        = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        && (errno == ECONNREFUSED || errno == ENOENT);
    ::close(descriptor);
    return refused;
}

// Running, and not yet ended (a process that ended stays a zombie until it is reaped).
bool isRunning(qint64 processId)
{
    const QByteArray status = fileContents(QStringLiteral("/proc/%1/stat").arg(processId));
    const qsizetype nameEnd = status.lastIndexOf(')');
    return nameEnd > 0 && status.size() > nameEnd + 2 && status.at(nameEnd + 2) != 'Z';
}

qint64 onlyChildOf(qint64 processId)
{
    const QByteArray children
        = fileContents(QStringLiteral("/proc/%1/task/%1/children").arg(processId)).trimmed();
    return children.isEmpty() || children.contains(' ') ? 0 : children.toLongLong();
}

// Two launches, each naming a file of its own, started together as a file manager opens two files.
std::pair<QString, QString> launchTwoFilesAtOnce(OmbrilLauncher& ombril, int round, QProcess (&launches)[2])
{
    const QString names[2]
        = { QStringLiteral("work/a%1.md").arg(round), QStringLiteral("work/b%1.md").arg(round) };
    ombril.writeFile(names[0], "# a\n");
    ombril.writeFile(names[1], "# b\n");
    for (int i = 0; i < 2; ++i) {
        launches[i].setProcessEnvironment(ombril.environment());
        launches[i].start(OmbrilLauncher::builtExecutable(), { ombril.file(names[i]) });
    }
    return { ombril.file(names[0]), ombril.file(names[1]) };
}

} // namespace

// In a PID namespace Ombril has the same process id at every start: the lock of a start that
// ended must not be taken for a running one.
TEST(InstanceLock, StartsInTurnEachInItsOwnProcessNamespaceBothRunAndQuit)
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
        { QStringLiteral("-pf"), QStringLiteral("--mount-proc"), QStringLiteral("true") });
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "unshare -pf --mount-proc needs root: " << probe.readAllStandardError().toStdString();
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    ombril.setExecutable(QStringLiteral("unshare"));
    ombril.setArguments(
        { QStringLiteral("-pf"), QStringLiteral("--mount-proc"), OmbrilLauncher::builtExecutable() });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        // The global keys, which the start waits for, come before the process id file is written.
        EXPECT_TRUE(
            waitFor([&] { return !fileContents(ombril.file(QStringLiteral("run/ombril.pid"))).isEmpty(); }));
        EXPECT_EQ(fileContents(ombril.file(QStringLiteral("run/ombril.pid"))), "1\n");
        // The signal goes to ombril itself, the namespace's first process, not to unshare.
        qint64 inside = 0;
        ASSERT_TRUE(waitFor([&] { return (inside = onlyChildOf(ombril.process().processId())) > 0; }));
        ASSERT_EQ(::kill(static_cast<pid_t>(inside), SIGTERM), 0);
        EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    }
}

// A lock file as an older version leaves it (process id, name, host, machine and boot ids): one
// from another machine sharing the home folder, one naming a live process called ombril.
TEST(InstanceLock, ALockFileLeftByAnotherMachineOrNamingALiveOmbrilKeepsNoStartOut)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    // Another program that happens to be called ombril, alive under the id the file names.
    const QString impostor = ombril.file(QStringLiteral("bin/ombril"));
    QDir().mkpath(QFileInfo(impostor).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), impostor));
    QProcess alive;
    alive.start(impostor, { QStringLiteral("120") });
    ASSERT_TRUE(alive.waitForStarted());
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* left;
        QByteArray contents;
    } rows[] = {
        { "another machine's quit",
            QByteArray::number(::getpid())
                + "\nombril\nanother-machine\n0123456789abcdef0123456789abcdef\n"
                  "01234567-89ab-cdef-0123-456789abcdef\n" },
        { "a live process called ombril",
            QByteArray::number(alive.processId()) + "\nombril\n" + host + '\n' + QSysInfo::machineUniqueId()
                + '\n' + QSysInfo::bootUniqueId() + '\n' },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.left);
        QFile lock(runtime.socket() + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(row.contents);
        lock.close();
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        ombril.process().terminate();
        EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    }
    alive.kill();
    alive.waitForFinished();
}

// Another user could take the socket's name first in a runtime folder open to others, or one
// that is not ours: the user's own private folder is used instead, for the editor's socket too.
TEST(InstanceLock, ARuntimeFolderOpenToOthersOrNotOursIsNotUsed)
{
    const struct {
        const char* folder;
        mode_t mode;
        uid_t owner;
    } rows[] = {
        { "shared, 1777", 01777, ::getuid() },
        { "another user's", 0700, 65534 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        if (row.owner != ::getuid() && ::getuid() != 0)
            continue;
        OmbrilLauncher ombril;
        const QString shared = ombril.file(QStringLiteral("shared-runtime"));
        QDir().mkpath(shared);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), row.mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), row.owner, static_cast<gid_t>(-1)), 0);
        ombril.set("XDG_RUNTIME_DIR", shared);
        ombril.set("XDG_CACHE_HOME", ombril.file(QStringLiteral("cache")));
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        const QStringList own
            = QDir(ombril.file(QStringLiteral("cache/ombril-runtime"))).entryList(QDir::System | QDir::Files);
        EXPECT_EQ(own.filter(QStringLiteral(".socket")).size(), 2) << own.join(u' ').toStdString();
        const QStringList left = QDir(shared).entryList(QDir::System | QDir::Files);
        EXPECT_TRUE(left.filter(QStringLiteral(".socket")).isEmpty()) << left.join(u' ').toStdString();
        ombril.process().terminate();
        EXPECT_EQ(ombril.exitCode(), 0);
    }
}

// As a file manager opens two files at once: one launch runs, the other hands its file over,
// both end well and both files open. Normal launches (no QUORVEL_BINDINGS_DIR), where the rule
// on older copies applies.
TEST(InstanceLock, TwoLaunchesAtTheSameMomentShareOneOmbrilAndOpenBothFiles)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    ombril.environment().remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    recordOpenedFiles(ombril);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(ombril.file(QStringLiteral("editor-received")));
        QProcess launches[2];
        const std::pair<QString, QString> files = launchTwoFilesAtOnce(ombril, round, launches);
        const QString& first = files.first;
        const QString& second = files.second;
        ASSERT_TRUE(waitFor(
            [&] {
                return launches[0].state() == QProcess::NotRunning
                    || launches[1].state() == QProcess::NotRunning;
            },
            20000));
        QProcess& handedOver = launches[0].state() == QProcess::NotRunning ? launches[0] : launches[1];
        QProcess& running = &handedOver == &launches[0] ? launches[1] : launches[0];
        EXPECT_EQ(OmbrilLauncher::exitCodeOf(handedOver), 0)
            << handedOver.readAllStandardError().toStdString();
        EXPECT_TRUE(waitFor([&] { return opened(ombril, first) && opened(ombril, second); }, 20000))
            << fileContents(ombril.file(QStringLiteral("editor-received"))).toStdString()
            << running.readAllStandardError().toStdString();
        ASSERT_EQ(running.state(), QProcess::Running) << running.readAllStandardError().toStdString();
        running.terminate();
        EXPECT_EQ(OmbrilLauncher::exitCodeOf(running), 0) << running.readAllStandardError().toStdString();
    }
}

// The same with the real editor, whose window holds one document at a time: each file is still
// loaded in its turn, so both are among the recent files, whichever launch started Ombril.
TEST(InstanceLock, TwoLaunchesAtTheSameMomentLoadBothFilesInTheEditor)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    const QString preferences = ombril.file(QStringLiteral("config/Quorvel/preferences.json"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess launches[2];
        const std::pair<QString, QString> files = launchTwoFilesAtOnce(ombril, round, launches);
        const QString& first = files.first;
        const QString& second = files.second;
        const auto recent = [&](const QString& file) {
            const QJsonObject stored = QJsonDocument::fromJson(fileContents(preferences)).object();
            return stored.value(QStringLiteral("markdown.recentFiles")).toArray().contains(file);
        };
        EXPECT_TRUE(waitFor([&] { return recent(first) && recent(second); }, 20000))
            << fileContents(preferences).toStdString() << launches[0].readAllStandardError().toStdString()
            << launches[1].readAllStandardError().toStdString();
        for (QProcess& launch : launches) {
            if (launch.state() == QProcess::Running)
                launch.terminate();
            EXPECT_EQ(OmbrilLauncher::exitCodeOf(launch), 0) << launch.readAllStandardError().toStdString();
        }
        // Its document clean, the editor goes with Ombril.
        EXPECT_TRUE(waitFor([&] {
            return windowTitled(QStringLiteral("a%1.md").arg(round)) == 0
                && windowTitled(QStringLiteral("b%1.md").arg(round)) == 0;
        }));
    }
}

// A launch that meets a copy in its quit (here a quit held up on a main thread that stalls, as a
// long save holds it) takes it neither for hung nor for running: it waits for the quit to end,
// then starts and opens its file.
TEST(InstanceLock, ALaunchDuringAQuitWaitsForItAndThenStarts)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    recordOpenedFiles(ombril);
    // Shorter than the three seconds a stuck main thread is given, longer than a launch takes to
    // decide that a copy does not answer.
    ombril.set("QUORVEL_QUIT_STALL_SECONDS", QStringLiteral("2"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& quitting = ombril.process();
    const qint64 quittingId = quitting.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(quittingId), SIGTERM), 0);
    // The launch comes while the quit is held up; from the quit's beginning the copy takes no
    // more requests.
    ASSERT_TRUE(waitFor([&] { return sleepsInTheStall(quittingId) || !isRunning(quittingId); }));
    ASSERT_TRUE(isRunning(quittingId)) << "the quit ended before the launch";
    EXPECT_TRUE(refusesConnections(runtime.socket())) << "the quitting copy still takes requests";
    ombril.environment().remove(QStringLiteral("QUORVEL_QUIT_STALL_SECONDS"));
    const QString file = ombril.file(QStringLiteral("work/notes.md"));
    ombril.writeFile(QStringLiteral("work/notes.md"), "# notes\n");
    ombril.setArguments({ file });
    QProcess newer;
    ASSERT_TRUE(ombril.startCopy(newer)) << ombril.log().toStdString();
    // The quitting copy ended by itself, whole, before the new one took over.
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    const QByteArray newerLog = newer.readAllStandardError();
    EXPECT_FALSE(newerLog.contains("does not answer")) << newerLog.toStdString();
    EXPECT_TRUE(waitFor([&] { return opened(ombril, file); })) << newerLog.toStdString();
    newer.terminate();
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(newer), 0);
}

namespace {

bool isSticky(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_ISVTX) != 0;
}

// Someone holds the lock of the file under the name now.
bool lockHeldAt(const QString& path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return false;
    const bool held = ::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(file);
    return held;
}

// A launch naming a file of its own ends at once, the file handed to the running Ombril, which
// opens it and runs on.
void launchReachesTheRunningOmbril(OmbrilLauncher& ombril, const QString& name)
{
    ombril.writeFile(name, "# note\n");
    QProcess launch;
    launch.setProcessEnvironment(ombril.environment());
    launch.start(OmbrilLauncher::builtExecutable(), { ombril.file(name) });
    ASSERT_TRUE(waitFor([&] { return launch.state() == QProcess::NotRunning; }, 20000))
        << "a second Ombril runs, or the launch waits for it";
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(launch), 0) << launch.readAllStandardError().toStdString();
    EXPECT_TRUE(waitFor([&] { return opened(ombril, ombril.file(name)); })) << ombril.log().toStdString();
    ASSERT_EQ(ombril.process().state(), QProcess::Running) << ombril.log().toStdString();
}

void replaceWithAnotherFile(const QString& path)
{
    QFile other(path + QStringLiteral(".copy"));
    other.open(QIODevice::WriteOnly);
    other.write("another copy of the folder\n");
    other.close();
    ::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData());
}

} // namespace

// A runtime folder's clean-up, or a copy of it put over it, takes the lock file or the socket away
// under a running Ombril: the next launch still reaches that Ombril, never starting a second one,
// and the running one makes the files anew, its lock on the new one.
TEST(InstanceLock, ALockFileOrSocketRemovedOrReplacedUnderARunningOmbrilStillLeadsLaunchesToIt)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    recordOpenedFiles(ombril);
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& running = ombril.process();
    const QString lock = runtime.socket() + QStringLiteral(".lock");
    // Kept from the folder's clean-up.
    EXPECT_TRUE(isSticky(lock));
    EXPECT_TRUE(isSticky(runtime.socket()));
    const struct {
        const char* change;
        std::function<void()> make;
    } rows[] = {
        { "lock file removed", [&] { QFile::remove(lock); } },
        { "lock file replaced", [&] { replaceWithAnotherFile(lock); } },
        { "socket removed", [&] { QFile::remove(runtime.socket()); } },
        { "socket replaced", [&] { replaceWithAnotherFile(runtime.socket()); } },
        { "both removed",
            [&] {
                QFile::remove(lock);
                QFile::remove(runtime.socket());
            } },
    };
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        row.make();
        ASSERT_NO_FATAL_FAILURE(
            launchReachesTheRunningOmbril(ombril, QStringLiteral("work/note%1.md").arg(round++)));
        EXPECT_TRUE(waitFor([&] { return lockHeldAt(lock) && !refusesConnections(runtime.socket()); }))
            << ombril.log().toStdString();
        EXPECT_TRUE(isSticky(lock));
        EXPECT_TRUE(isSticky(runtime.socket()));
    }
    running.terminate();
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
}

// The whole runtime folder removed under a running Ombril, again and again, made again at once
// (private, or open to others, which no launch uses) or left gone: every removal is seen, and
// every launch right after it reaches that Ombril, which serves where launches look (the session's
// folder, or while that is not to be used, the user's own). A launch's Qt makes a session folder
// that is gone again, private, as it starts.
TEST(InstanceLock, ARuntimeFolderRemovedAgainAndAgainStillLeadsEveryLaunchToTheRunningOmbril)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    const QString folder = QFileInfo(runtime.socket()).absolutePath();
    recordOpenedFiles(ombril);
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const std::optional<mode_t> leftGone;
    const std::optional<mode_t> madeAgain[]
        = { 0700, 0700, 0700, leftGone, 0700, 0755, leftGone, 0755, 0700 };
    for (int round = 0; round < int(std::size(madeAgain)); ++round) {
        const std::optional<mode_t> mode = madeAgain[round];
        SCOPED_TRACE(std::to_string(round + 1)
            + (!mode                ? ": left gone"
                    : *mode == 0700 ? ": made again"
                                    : ": made again, open to others"));
        // As rm -rf does it: the running Ombril makes nothing anew in a folder still being emptied.
        ASSERT_TRUE(QDir(folder).removeRecursively()) << "the folder was kept from going";
        if (mode) {
            ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), *mode), 0);
        }
        ASSERT_NO_FATAL_FAILURE(
            launchReachesTheRunningOmbril(ombril, QStringLiteral("work/gone%1.md").arg(round)));
    }
    ombril.process().terminate();
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
}

// A copy of the same data folder with another runtime folder is asked to quit by the launch that
// sees it; a save of its own under way (held by a disk that does not answer) gets the copy's whole
// quit, which ends by itself and says what it gave up, never cut short by a SIGKILL.
TEST(InstanceLock, ACopyAskedToQuitKeepsItsWholeQuitForASaveUnderWay)
{
    OmbrilLauncher ombril;
    SharedRuntimeFolder runtime(ombril);
    ombril.environment().remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    ombril.set("QUORVEL_HISTORY_SYNC_NEVER_RETURNS", QStringLiteral("1"));
    ombril.set("QUORVEL_QUIT_LIMIT_SECONDS", QStringLiteral("8"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const QFileInfo history(QDir(quorvel::DataFolder::path(ombril.environment()))
                                .filePath(QStringLiteral("clipboard-history.json")));
    QGuiApplication::clipboard()->setText(QStringLiteral("a copy whose save never ends"));
    ASSERT_TRUE(waitFor([&] { return OmbrilLauncher::saveUnderWay(history.filePath()); }))
        << ombril.log().toStdString();
    QProcess& older = ombril.process();
    // The newer copy, in a runtime folder of its own, saves as usual.
    QProcessEnvironment newerEnvironment = ombril.environment();
    newerEnvironment.remove(QStringLiteral("QUORVEL_HISTORY_SYNC_NEVER_RETURNS"));
    const QString newerRuntime = ombril.file(QStringLiteral("newer-runtime"));
    QDir().mkpath(newerRuntime);
    ::chmod(QFile::encodeName(newerRuntime).constData(), 0700);
    newerEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), newerRuntime);
    QProcess newer;
    newer.setProcessEnvironment(newerEnvironment);
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    newer.start(OmbrilLauncher::builtExecutable(), {});
    ASSERT_TRUE(waitFor([&] { return older.state() == QProcess::NotRunning; }, 30000))
        << ombril.log().toStdString();
    EXPECT_GE(sinceLaunch.elapsed(), 8000);
    EXPECT_EQ(ombril.exitCode(), 1) << "not ended by its own quit: " << ombril.log().toStdString();
    EXPECT_TRUE(ombril.log().contains("ending at its limit of 8 s. Given up: the clipboard history save"))
        << ombril.log().toStdString();
    EXPECT_EQ(newer.state(), QProcess::Running) << newer.readAllStandardError().toStdString();
    newer.terminate();
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(newer), 0) << newer.readAllStandardError().toStdString();
    QGuiApplication::clipboard()->clear();
}

// The main thread stuck in long work (as laying out a huge text holds it) never reads the signal:
// a SIGTERM still ends Ombril at its quit's limit, with a word on what was given up and a status
// that says so.
TEST(InstanceQuit, ASigtermEndsOmbrilAtItsLimitWhileTheMainThreadIsStuck)
{
    OmbrilLauncher ombril;
    ombril.set("QUORVEL_MAIN_THREAD_BUSY_SECONDS", QStringLiteral("120"));
    ombril.set("QUORVEL_QUIT_LIMIT_SECONDS", QStringLiteral("3"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    const qint64 processId = app.processId();
    ASSERT_TRUE(waitFor([&] { return sleepsInTheStall(processId); })) << ombril.log().toStdString();
    QElapsedTimer quitting;
    quitting.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(processId), SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 20000))
        << "SIGTERM not honoured: " << ombril.log().toStdString();
    std::cout << "exit " << quitting.elapsed() << " ms after SIGTERM with the main thread stuck\n";
    EXPECT_GE(quitting.elapsed(), 3000);
    EXPECT_EQ(ombril.exitCode(), 1);
    EXPECT_TRUE(ombril.log().contains("the main thread did not answer, ending at its limit of 3 s. Given up: "
                                      "what the main thread had not saved yet"))
        << ombril.log().toStdString();
}

/*
 * Finds this user's other copies of a program through /proc and ends processes, blocking for a
 * single one in endAndWait() or through the event loop for several in terminate(). Both open a
 * pidfd before the first signal and take its becoming readable as the process's end. terminate()
 * keeps the open pidfds in m_waitingFor; ended() closes each, and the one that empties the list
 * emits allEnded().
 */
#include "platform/proc/SameUserProcesses.h"

#include "core/foundation/DataFolder.h"
#include "platform/proc/FileLockHolders.h"
#include "platform/proc/ProcFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvel {
namespace {

bool isSameRealUser(qint64 processId)
{
    // An unreadable status gives no id, which equals no user's, so such a process is refused.
    return ProcFolder::ofProcess(processId).realUserId() == ::getuid();
}

int openPidfd(qint64 processId)
{
    // On failure this is -1 with the reason in errno, which endAndWait() reads.
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
}

bool sendThroughPidfd(int pidfd, int signalNumber)
{
    return ::syscall(SYS_pidfd_send_signal, pidfd, signalNumber, nullptr, 0) == 0;
}

// With no wait given it only looks; a timeout and a failed poll both count as still running.
bool hasExited(int pidfd, int waitMilliseconds = 0)
{
    pollfd entry { pidfd, POLLIN, 0 };
    int result;
    do {
        result = ::poll(&entry, 1, waitMilliseconds);
    } while (result < 0 && errno == EINTR);
    return result == 1;
}

// A killed process is gone within moments; this bounds the wait should the kernel be slow.
constexpr int killWaitMilliseconds = 1000;

} // namespace

SameUserProcesses::SameUserProcesses(QObject* parent)
    : QObject(parent)
{
}

QList<StaleSiblingPolicy::RunningCopy> SameUserProcesses::runningCopies(
    const QString& programName, const QString& dataFolder)
{
    QList<StaleSiblingPolicy::RunningCopy> copies;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 processId = entry.toLongLong(&isNumber);
        if (!isNumber || processId == ::getpid() || !runsProgram(processId, programName))
            continue;
        const ProcFolder process = ProcFolder::ofProcess(processId);
        const QProcessEnvironment environment = process.environment();
        // /proc shows the environment the process was started with, so the data folder is derived
        // from the copy's variables and not from this process's.
        if (environment.contains(QStringLiteral("QUORVEL_BINDINGS_DIR"))
            || DataFolder::path(environment) != dataFolder)
            continue;
        const QString program = process.executable();
        // For "ombril" and user 1000 this is "ombril-1000-"; the closing dash keeps user 10001's
        // locks from matching.
        const QString lockPrefix = QStringLiteral("%1-%2-").arg(programName).arg(::getuid());
        const bool holdsInstance = FileLockHolders::holdsLockOnFileNamed(processId, [&](const QString& name) {
            return name.startsWith(lockPrefix) && name.endsWith(QStringLiteral(".socket.lock"));
        });
        copies.append(
            { processId, program.isEmpty() ? std::nullopt : std::optional<QString>(program), holdsInstance });
    }
    return copies;
}

bool SameUserProcesses::runsProgram(qint64 processId, const QString& programName)
{
    const ProcFolder process = ProcFolder::ofProcess(processId);
    // The kernel cuts comm to 15 bytes, so a longer program name can match only through the
    // executable's file name.
    return (process.name() == programName || QFileInfo(process.executable()).fileName() == programName)
        && isSameRealUser(processId);
}

bool SameUserProcesses::endAndWait(qint64 processId, const QString& programName,
    const std::function<bool()>& stillIdentified, double forceAfterSeconds)
{
    const int pidfd = openPidfd(processId);
    // ESRCH means no process has this id any more, which counts as gone; other failures leave that
    // unknown and give false.
    if (pidfd < 0)
        return errno == ESRCH;
    // Looked at after the pidfd was opened, and the pidfd's process still running after the look:
    // what was read under its id was read of that process, not of one that got the id since.
    const bool isCopy = runsProgram(processId, programName) && stillIdentified() && !hasExited(pidfd);
    // A process that is no copy gets no signal, and is reported gone only if it has ended by
    // itself meanwhile.
    bool gone = !isCopy && hasExited(pidfd);
    if (isCopy && sendThroughPidfd(pidfd, SIGTERM)) {
        (void)sendThroughPidfd(pidfd, SIGCONT);
        gone = hasExited(pidfd, static_cast<int>(forceAfterSeconds * 1000));
        if (!gone && sendThroughPidfd(pidfd, SIGKILL))
            gone = hasExited(pidfd, killWaitMilliseconds);
    }
    ::close(pidfd);
    return gone;
}

void SameUserProcesses::terminate(const QList<qint64>& processIds, double forceAfterSeconds)
{
    for (const qint64 processId : processIds) {
        const int pidfd = openPidfd(processId);
        if (pidfd < 0)
            continue;
        // A process that could not be signalled is not waited for, so it cannot hold back
        // allEnded().
        if (!sendThroughPidfd(pidfd, SIGTERM)) {
            ::close(pidfd);
            continue;
        }
        m_waitingFor.append(pidfd);
        // A pidfd reads ready once its process ended: nothing wakes before that.
        auto* const end = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
        // As a child of the notifier, the timer is deleted along with it.
        auto* const force = new QTimer(end);
        force->setSingleShot(true);
        connect(force, &QTimer::timeout, this, [pidfd] { (void)sendThroughPidfd(pidfd, SIGKILL); });
        connect(end, &QSocketNotifier::activated, this, [this, end, force, pidfd] {
            // Never signalled once its pidfd is closed: the number may name another process then.
            force->stop();
            // The notifier must stop watching before ended() closes the descriptor, and is deleted
            // later because its own signal is still being delivered.
            end->setEnabled(false);
            end->deleteLater();
            ended(pidfd);
        });
        force->start(static_cast<int>(forceAfterSeconds * 1000));
    }
    // With nothing to wait for, the signal is emitted inside this call, so receivers must be
    // connected beforehand.
    if (m_waitingFor.isEmpty())
        emit allEnded();
}

void SameUserProcesses::ended(int pidfd)
{
    m_waitingFor.removeOne(pidfd);
    ::close(pidfd);
    if (m_waitingFor.isEmpty())
        emit allEnded();
}

} // namespace quorvel

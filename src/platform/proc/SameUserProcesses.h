#pragma once

#include "core/shell/StaleSiblingPolicy.h"

#include <QList>
#include <QObject>

#include <functional>

namespace quorvel {

// Other running copies of this program, and asking them to quit. Only processes of the same
// user are considered, and every signal goes through a pidfd, so a process id reused after the
// copy ended is never signalled.
class SameUserProcesses : public QObject {
    Q_OBJECT

public:
    explicit SameUserProcesses(QObject* parent = nullptr);

    // Same real user, same program name, same data folder. Copies with a data folder of their
    // own (another QUORVEL_BINDINGS_DIR or XDG_DATA_HOME) are separate instances, not siblings.
    // Each tells whether it holds an instance lock ("ombril-<uid>-….socket.lock") of any runtime
    // folder, as the kernel's lock table says.
    static QList<StaleSiblingPolicy::RunningCopy> runningCopies(
        const QString& programName, const QString& dataFolder);
    // Whether the process is a copy of `programName` of this user: by the name the kernel keeps
    // for it (the name it was started by, a link's too), or by its program's file name, wherever
    // that program lies (a build folder, an installed or an older copy) and also once replaced on
    // disk since.
    static bool runsProgram(qint64 processId, const QString& programName);

    // SIGTERM now (the copy quits through its own gate); SIGKILL after `forceAfterSeconds` to
    // those still running. Once every one of them has ended, allEnded() is emitted.
    void terminate(const QList<qint64>& processIds, double forceAfterSeconds);
    // Ends one copy of `programName` of this user and waits for it: SIGTERM, and SIGCONT so that
    // a stopped copy runs its quit gate; SIGKILL when it still runs after `forceAfterSeconds`.
    // `stillIdentified` is asked once the process is pinned (its id can no longer name another):
    // the process is signalled only while it is still the one the caller means.
    // True once it is gone (or was gone already); false for a process that is not such a copy.
    static bool endAndWait(qint64 processId, const QString& programName,
        const std::function<bool()>& stillIdentified, double forceAfterSeconds);

signals:
    void allEnded();

private:
    void ended(int pidfd);

    // The pidfds of the copies asked to quit that still run.
    QList<int> m_waitingFor;
};

} // namespace quorvel

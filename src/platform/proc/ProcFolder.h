#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace quorvel {

// One folder of /proc: a process's, or one of its threads'. A file that cannot be read (the
// process gone, another user's) reads as empty. Read with plain system calls and no lock of the
// main thread's, so that any thread may look: the keyboard watchdog's looks at the main thread.
class ProcFolder {
public:
    static ProcFolder ofProcess(qint64 processId);
    static ProcFolder ofThread(qint64 processId, qint64 threadId);
    // The thread whose id is the process's own.
    static ProcFolder ofMainThread(qint64 processId) { return ofThread(processId, processId); }
    // A thread of this process.
    static ProcFolder ofOwnThread(qint64 threadId);

    QByteArray file(const char* name) const;

    // A process's name as the kernel keeps it (comm).
    QString name() const;
    std::optional<uint> realUserId() const;
    QProcessEnvironment environment() const;
    // The program it runs; empty when unknown. A program replaced on disk since still counts.
    QString executable() const;

    // Of a thread (a process's folder answers for its main thread).
    bool isRunningOrWaitingForDisk() const;
    // What it is doing, for the system log: "state S, in futex_wait_queue".
    QString activity() const;

private:
    explicit ProcFolder(QString path);

    QString m_path;
};

} // namespace quorvel

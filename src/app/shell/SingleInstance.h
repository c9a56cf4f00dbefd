#pragma once

#include "core/shell/InstanceRequest.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <optional>

class QSocketNotifier;
class QTimer;

namespace quorvel {

class RuntimeFolderWatch;

// One running instance per user and data folder. The first launch takes a kernel lock (flock) on
// a file in the user's private runtime folder and serves a Unix socket beside it; a later launch
// hands its request (reopen, files to open) to it and exits. The lock ends with its process, so
// nothing a quit or a crash leaves (the file, the socket, an older version's lock file naming a
// process id) ever keeps a launch out, and nothing is written or read back to decide. Both ends
// check that the peer runs as the same user. A holder that does not answer within a second, and
// got nowhere in it (stopped, or asleep for good), is reported, so that the launch can replace
// it; one still busy (starting on a loaded machine) is waited for up to six seconds. A holder
// that is quitting serves no more: a launch waits for its lock, as long as a quit may take, and
// never takes it for hung. A request whose sender gave up waiting is dropped, never carried out
// later, and a client that sends no whole line within two seconds is dropped. The lock file and
// the socket outlive the instance. Test runs with their own QUORVEL_BINDINGS_DIR are separate
// instances. Plain sockets keep the network library (and its dozen dependencies) out of the
// start-up.
// The lock holds only while its file keeps its name: both files carry the sticky bit, which keeps
// a runtime folder's clean-up off them, and the running instance watches the folder (woken only
// as files in it come and go, and as the session's folder goes or is made) and makes either anew,
// the lock taken again, once it is removed or replaced, however often. The instance is served
// where a launch looks at the moment: in the session's folder, or while that is gone (or open to
// others) in the user's own; a folder left keeps its lock held until it is served again, and a
// launch waiting looks again where that is. A launch that takes a lock checks that the lock's file
// still has its name, and that no other copy still holds the lock of a file of that name in that
// folder, removed or replaced since: that one runs, and is waited for as a quitting one is.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path: "<runtime folder>/ombril-<uid>-<hash of the data folder>.socket"; the lock
    // file is the same with ".lock" added. In the fallback folder, which a home shared with other
    // machines shares too, the hash takes in this machine's name.
    static QString socketPath(const QString& dataFolder);
    // $XDG_RUNTIME_DIR when it is a folder of this user closed to everyone else; otherwise the
    // user's own "<cache folder>/ombril-runtime", made so by claimOrHandOff().
    static QString runtimeFolder();

    enum class Outcome { primary, handedOff, alreadyRunning, unresponsive, unreachable, folderNotPrivate };
    // Becomes the serving instance, or hands the request to the one already serving; without a
    // request, the one already serving is left alone (alreadyRunning).
    Outcome claimOrHandOff(const std::optional<InstanceRequest>& request);
    // The process holding the instance lock, as the kernel tells; nothing before a claim.
    std::optional<qint64> lockHolder() const;
    // From the moment a quit begins: connections are refused, so that a launch waits for this
    // copy to end instead of handing it a request it would drop or taking it for hung. The lock
    // is kept until the process ends.
    void stopServing();

signals:
    void requestReceived(const quorvel::InstanceRequest& request);

private:
    struct Client {
        QSocketNotifier* notifier = nullptr;
        // Drops a client that has not sent its whole line in time, so that idle connections
        // never keep later launches out.
        QTimer* lineDeadline = nullptr;
        QByteArray received;
    };

    enum class HandOff { delivered, nobodyListens, noAnswer };
    // Opens the lock file where the instance is looked for now; an outcome when there is none.
    std::optional<Outcome> openLockWhereLookedFor();
    bool tryLock();
    // Opens (or makes) the lock file, sticky.
    int openLockFile() const;
    // Whether the lock holds at its path: the path still names the file locked, and nobody holds
    // the lock of one that had the path before (nor, in our own folder, the lock of the session
    // folder's file, which the running copy keeps while it comes over).
    enum class Claim { ours, renamed, olderHolder };
    Claim checkClaim();
    // The running instance keeps its files: once the folder changed, the lock file and the socket
    // are made anew where a launch looks for them.
    void keepFiles();
    void moveTo(const QString& socketPath);
    void takeLockAgain();
    void adoptLock(const QString& lockPath, int file);
    HandOff handOff(const InstanceRequest& request);
    // Whether the socket became ready for `events` while the holder answered or kept busy.
    bool waitForHolder(int socket, short events) const;
    bool listen();
    void closeServer();
    void acceptClients();
    void readClient(int descriptor);
    void closeClient(int descriptor);

    QString m_dataFolder;
    QString m_socketPath;
    QString m_lockPath;
    // Open for as long as this object lives; holds the lock once tryLock() succeeded.
    int m_lockFile = -1;
    // The locks of the runtime folders served before, by lock file, each held until its folder is
    // served again.
    QHash<QString, int> m_keptLocks;
    int m_server = -1;
    // Serving from the claim until the quit begins.
    bool m_serving = false;
    // The lock files made anew whose lock is being waited for, off the main thread.
    QSet<QString> m_takingLocks;
    RuntimeFolderWatch* m_folderWatch = nullptr;
    // The socket file this instance serves, as stat tells it.
    std::optional<std::pair<quint64, quint64>> m_socketFile;
    QSocketNotifier* m_serverNotifier = nullptr;
    QHash<int, Client> m_clients;
};

} // namespace quorvel

#pragma once

#include "core/shell/InstanceRequest.h"

#include <QHash>
#include <QLockFile>
#include <QObject>

#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace quorvel {

// One running instance per user and data folder. The first launch takes a lock file and
// serves a Unix socket in the user's runtime folder; a later launch hands its request (reopen,
// files to open) to it and exits. Both ends check that the peer runs as the same user. A holder
// that does not answer within a second, and got nowhere in it (stopped, or asleep for good), is
// reported with its process id, so that the launch can replace it; one still busy (starting on a
// loaded machine) is waited for up to six seconds. A request whose sender gave up waiting is
// dropped, never carried out later, and a client that sends no whole line within two seconds is
// dropped. The lock file and the socket outlive the instance: the next launch replaces them.
// Test runs with their own QUORVEL_BINDINGS_DIR are separate instances. Plain sockets keep the
// network library (and its dozen dependencies) out of the start-up.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path: "<runtime folder>/ombril-<uid>-<hash of the data folder>.socket".
    static QString socketPath(const QString& dataFolder);
    // $XDG_RUNTIME_DIR, or without one "<temporary folder>/ombril-<uid>", which must be ours alone.
    static QString runtimeFolder();

    enum class Outcome { primary, handedOff, alreadyRunning, unresponsive, unreachable, folderNotPrivate };
    // Becomes the serving instance, or hands the request to the one already serving; without a
    // request, the one already serving is left alone (alreadyRunning).
    Outcome claimOrHandOff(const std::optional<InstanceRequest>& request);
    // The process holding the instance lock, when it could be read.
    std::optional<qint64> lockHolder() const;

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
    HandOff handOff(const InstanceRequest& request);
    // Whether the socket became ready for `events` while the holder answered or kept busy.
    bool waitForHolder(int socket, short events) const;
    bool listen();
    void acceptClients();
    void readClient(int descriptor);
    void closeClient(int descriptor);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    int m_server = -1;
    QSocketNotifier* m_serverNotifier = nullptr;
    QHash<int, Client> m_clients;
};

} // namespace quorvel

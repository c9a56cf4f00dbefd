#pragma once

#include "shell/InstanceRequest.h"

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quorvel {

// One running instance per user and data folder. The first launch takes a lock file and
// serves a local socket in the user's runtime folder; a later launch hands its request (reopen,
// files to open) to it and exits. Both ends check that the peer runs as the same user.
// Test runs with their own QUORVEL_BINDINGS_DIR are separate instances.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path: "$XDG_RUNTIME_DIR/ombril-<hash of the data folder>.socket" (the
    // temporary folder when there is no runtime folder).
    static QString socketPath(const QString& dataFolder);

    enum class Outcome { primary, handedOff, unreachable };
    // Becomes the serving instance, or hands the request to the one already serving.
    Outcome claimOrHandOff(const InstanceRequest& request);

signals:
    void requestReceived(const quorvel::InstanceRequest& request);

private:
    bool handOff(const InstanceRequest& request);
    bool listen();
    void serve(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace quorvel

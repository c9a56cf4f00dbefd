#include "shell/SingleInstance.h"

#include "foundation/SystemLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {
namespace {

constexpr int answerTimeoutMs = 2000;
constexpr int claimTimeoutMs = 3000;

bool peerIsSameUser(const QLocalSocket& socket)
{
    struct ucred credentials = {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_socketPath(socketPath(dataFolder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString& dataFolder)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    return folder + QStringLiteral("/ombril-") + QString::number(::getuid()) + QLatin1Char('-')
        + QString::fromLatin1(hash) + QStringLiteral(".socket");
}

SingleInstance::Outcome SingleInstance::claimOrHandOff(const InstanceRequest& request)
{
    // The lock decides who serves; whoever does not hold it hands off, retrying while the
    // holder is still starting to listen.
    QElapsedTimer waited;
    waited.start();
    while (true) {
        auto lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return listen() ? Outcome::primary : Outcome::unreachable;
        }
        if (handOff(request))
            return Outcome::handedOff;
        if (waited.elapsed() > claimTimeoutMs)
            return Outcome::unreachable;
        QThread::msleep(50);
    }
}

bool SingleInstance::handOff(const InstanceRequest& request)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(answerTimeoutMs) || !peerIsSameUser(socket))
        return false;
    socket.write(request.encoded());
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return false;
    }
    return socket.readLine() == "ok\n";
}

bool SingleInstance::listen()
{
    // A crashed instance leaves its socket file; the lock proves nobody serves it now.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        SystemLog::write("Quorvel: cannot serve second launches: ", m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(*socket)) {
        socket->abort();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > InstanceRequest::maximumEncodedSize) {
            socket->abort();
            return;
        }
        if (!socket->canReadLine())
            return;
        const std::optional<InstanceRequest> request = InstanceRequest::decode(socket->readLine());
        if (!request) {
            socket->abort();
            return;
        }
        socket->write("ok\n");
        socket->disconnectFromServer();
        emit requestReceived(*request);
    });
}

} // namespace quorvel

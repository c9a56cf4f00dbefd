#include "shell/SingleInstance.h"

#include "foundation/SystemLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvel {
namespace {

constexpr int answerTimeoutMs = 2000;
constexpr int claimTimeoutMs = 3000;
constexpr int maximumClients = 8;

bool peerIsSameUser(int descriptor)
{
    struct ucred credentials = {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

std::optional<sockaddr_un> socketAddress(const QString& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

// Waits for the descriptor to become ready for `events`; false on timeout or error.
bool waitFor(int descriptor, short events, int timeoutMs)
{
    pollfd entry{descriptor, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result == 1 && (entry.revents & events);
}

struct Descriptor {
    int value;
    ~Descriptor()
    {
        if (value >= 0)
            ::close(value);
    }
};

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_socketPath(socketPath(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        ::close(it.key());
    if (m_server >= 0) {
        ::close(m_server);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
}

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
    const std::optional<sockaddr_un> address = socketAddress(m_socketPath);
    if (!address)
        return false;
    const Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.value < 0
        || ::connect(socket.value, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || !peerIsSameUser(socket.value))
        return false;
    const QByteArray line = request.encoded();
    qsizetype sent = 0;
    while (sent < line.size()) {
        if (!waitFor(socket.value, POLLOUT, answerTimeoutMs))
            return false;
        const ssize_t written = ::send(socket.value, line.constData() + sent, static_cast<size_t>(line.size() - sent), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += written;
    }
    QByteArray answer;
    char buffer[8];
    while (!answer.endsWith('\n') && answer.size() < 8) {
        if (!waitFor(socket.value, POLLIN, answerTimeoutMs))
            return false;
        const ssize_t received = ::recv(socket.value, buffer, sizeof buffer, 0);
        if (received <= 0)
            return false;
        answer.append(buffer, received);
    }
    return answer == "ok\n";
}

bool SingleInstance::listen()
{
    const std::optional<sockaddr_un> address = socketAddress(m_socketPath);
    m_server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A crashed instance leaves its socket file; the lock proves nobody serves it now.
    ::unlink(QFile::encodeName(m_socketPath).constData());
    const mode_t previousMask = ::umask(0077);
    const bool bound = address && m_server >= 0
        && ::bind(m_server, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(previousMask);
    if (!bound || ::listen(m_server, maximumClients) != 0) {
        SystemLog::write("Quorvel: cannot serve second launches: ", QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_serverNotifier = new QSocketNotifier(m_server, QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptClients);
    return true;
}

void SingleInstance::acceptClients()
{
    int descriptor;
    while ((descriptor = ::accept4(m_server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        if (!peerIsSameUser(descriptor) || m_clients.size() >= maximumClients) {
            ::close(descriptor);
            continue;
        }
        Client& client = m_clients[descriptor];
        client.notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(client.notifier, &QSocketNotifier::activated, this, [this, descriptor] { readClient(descriptor); });
    }
}

void SingleInstance::readClient(int descriptor)
{
    Client& client = m_clients[descriptor];
    char buffer[4096];
    const ssize_t received = ::recv(descriptor, buffer, sizeof buffer, 0);
    if (received < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (received <= 0 || client.received.size() + received > InstanceRequest::maximumEncodedSize) {
        closeClient(descriptor);
        return;
    }
    client.received.append(buffer, received);
    const qsizetype end = client.received.indexOf('\n');
    if (end < 0)
        return;
    const std::optional<InstanceRequest> request = InstanceRequest::decode(client.received.left(end + 1));
    if (request)
        (void)::send(descriptor, "ok\n", 3, MSG_NOSIGNAL);
    closeClient(descriptor);
    if (request)
        emit requestReceived(*request);
}

void SingleInstance::closeClient(int descriptor)
{
    // Called from the notifier's own signal: it goes away once that has returned.
    const Client client = m_clients.take(descriptor);
    client.notifier->setEnabled(false);
    client.notifier->deleteLater();
    ::close(descriptor);
}

} // namespace quorvel

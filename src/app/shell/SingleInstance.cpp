#include "app/shell/SingleInstance.h"

#include "app/channel/LocalSocket.h"
#include "app/environment/PlatformServices.h"
#include "app/shell/RuntimeFolderWatch.h"

#include "core/foundation/SystemLog.h"
#include "core/shell/PrivateFolder.h"
#include "core/shell/QuitBound.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvel {
namespace {

// A running copy answers at once; one that takes longer is hung (or stopped), unless it is still
// getting somewhere: a copy starting on a busy machine answers once its start is done, and is
// waited for that long at most.
constexpr int answerTimeoutMs = 1000;
constexpr int busyHolderTimeoutMs = 6000;
// A copy that holds the lock and serves no connection is quitting (it stops serving as its quit
// begins, and a start serves right after it takes the lock): it is waited for as long as a quit
// may take, and the moments its process takes to end.
constexpr int lockLookMs = 50;
constexpr int maximumClients = 8;
// A second launch sends its one line at once; a client silent for longer only holds a place.
constexpr int clientLineTimeoutMs = 2000;

// Sticky: the XDG clean-up of a runtime folder leaves such files alone, however long unused.
constexpr mode_t lockFileMode = S_ISVTX | S_IRUSR | S_IWUSR;
constexpr mode_t socketMode = S_ISVTX | S_IRWXU;

std::optional<std::pair<quint64, quint64>> identityOf(const struct stat& status)
{
    return std::pair<quint64, quint64>(status.st_dev, status.st_ino);
}

std::optional<std::pair<quint64, quint64>> identityOfPath(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<std::pair<quint64, quint64>> identityOfFile(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return identityOf(status);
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
    , m_dataFolder(dataFolder)
{
}

SingleInstance::~SingleInstance()
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        ::close(it.key());
    if (m_server >= 0)
        ::close(m_server);
    // The lock file and the socket stay: removing them would be the quit's last wait for the disk
    // (with the runtime folder on a busy disk an unlink takes seconds), and the next launch needs
    // neither gone. Closing the file lets the lock go, as the process's end would.
    if (m_lockFile >= 0)
        ::close(m_lockFile);
    for (const int kept : std::as_const(m_keptLocks))
        ::close(kept);
}

namespace {

// The session's runtime folder as named, whether it is there or not.
QString namedSessionRuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return folder.isEmpty() || QDir::isRelativePath(folder) ? QString() : QDir::cleanPath(folder);
}

// The session's runtime folder, when it can be trusted: one that another user can write in (a
// shared 1777 folder, a folder of someone else's) would let them take our socket's name first.
std::optional<QString> sessionRuntimeFolder()
{
    const QString folder = namedSessionRuntimeFolder();
    if (folder.isEmpty() || PrivateFolder::check(folder) != PrivateFolder::State::ours)
        return std::nullopt;
    return folder;
}

QString ownRuntimeFolder()
{
    // Not the shared temporary folder, where anyone could make ours first to keep us from
    // starting: the user's own cache folder, which no one else can write in.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache + QStringLiteral("/ombril-runtime"));
}

// The socket in the session's folder, or else in our own.
QString socketPathIn(const std::optional<QString>& session, const QString& dataFolder)
{
    QByteArray key = QDir::cleanPath(dataFolder).toUtf8();
    // A home folder shared with another machine holds that machine's socket and lock under the
    // same names: each machine keeps its own.
    if (!session)
        key += '\n' + QSysInfo::machineHostName().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return session.value_or(ownRuntimeFolder()) + QStringLiteral("/ombril-") + QString::number(::getuid())
        + QLatin1Char('-') + QString::fromLatin1(hash) + QStringLiteral(".socket");
}

} // namespace

QString SingleInstance::runtimeFolder()
{
    return sessionRuntimeFolder().value_or(ownRuntimeFolder());
}

QString SingleInstance::socketPath(const QString& dataFolder)
{
    return socketPathIn(sessionRuntimeFolder(), dataFolder);
}

SingleInstance::Outcome SingleInstance::claimOrHandOff(const std::optional<InstanceRequest>& request)
{
    // The lock decides who serves; whoever does not hold it hands off. Nobody serving means the
    // holder is quitting (or, for a moment, starting to listen, or making its files anew where
    // the runtime folder went): its lock is waited for.
    QElapsedTimer waited;
    waited.start();
    bool toldWaiting = false;
    while (true) {
        if (const std::optional<Outcome> none = openLockWhereLookedFor())
            return *none;
        if (tryLock()) {
            switch (checkClaim()) {
            case Claim::ours:
                if (!listen())
                    return Outcome::unreachable;
                m_serving = true;
                m_folderWatch = new RuntimeFolderWatch(this);
                connect(m_folderWatch, &RuntimeFolderWatch::changed, this, &SingleInstance::keepFiles);
                m_folderWatch->watch(QFileInfo(m_socketPath).absolutePath(), namedSessionRuntimeFolder());
                return Outcome::primary;
            case Claim::renamed:
                // Locked as it lost its name: the file now under the name is the one that counts.
                ::close(m_lockFile);
                m_lockFile = -1;
                continue;
            case Claim::olderHolder:
                // It takes the new file's lock once it sees the file: let go for it.
                ::flock(m_lockFile, LOCK_UN);
                break;
            }
        }
        if (!request) {
            const Descriptor socket { LocalSocket::connectTo(m_socketPath) };
            if (socket.value >= 0)
                return Outcome::alreadyRunning;
        } else {
            switch (handOff(*request)) {
            case HandOff::delivered:
                return Outcome::handedOff;
            case HandOff::noAnswer:
                return Outcome::unresponsive;
            case HandOff::nobodyListens:
                break;
            }
        }
        if (waited.elapsed() > static_cast<qint64>((QuitBound::seconds + QuitBound::endMarginSeconds) * 1000))
            return Outcome::unreachable;
        if (!toldWaiting && waited.elapsed() > answerTimeoutMs) {
            SystemLog::write("Quorvel: waiting for the running copy to end its quit: ", m_socketPath);
            toldWaiting = true;
        }
        QThread::msleep(lockLookMs);
    }
}

std::optional<SingleInstance::Outcome> SingleInstance::openLockWhereLookedFor()
{
    // Looked up at every turn: the session's folder may go, or come back, while a launch waits.
    if (const QString place = socketPath(m_dataFolder); place != m_socketPath) {
        if (m_lockFile >= 0)
            ::close(m_lockFile);
        m_lockFile = -1;
        m_socketPath = place;
        m_lockPath = place + QStringLiteral(".lock");
    }
    // Our own folder is made private; one found open to others is not used.
    if (!sessionRuntimeFolder()) {
        QDir().mkpath(QFileInfo(ownRuntimeFolder()).absolutePath());
        if (PrivateFolder::ensure(ownRuntimeFolder()) != PrivateFolder::State::ours)
            return Outcome::folderNotPrivate;
    }
    if (m_lockFile < 0)
        m_lockFile = openLockFile();
    if (m_lockFile < 0) {
        SystemLog::write("Quorvel: cannot open the instance lock: ",
            m_lockPath + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::unreachable;
    }
    return std::nullopt;
}

int SingleInstance::openLockFile() const
{
    // Opening never syncs: the file's contents mean nothing, only the lock on it does. An older
    // version's lock file (a process id and a host in it) is opened and locked as it is.
    const int file = ::open(
        QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, lockFileMode);
    if (file >= 0)
        (void)::fchmod(file, lockFileMode);
    return file;
}

SingleInstance::Claim SingleInstance::checkClaim()
{
    const auto locked = identityOfFile(m_lockFile);
    if (!locked || identityOfPath(m_lockPath) != locked)
        return Claim::renamed;
    // An instance whose lock file went (removed, or replaced by another of the name) still holds
    // the lock of the file it opened, and runs. One that served from the session's folder until
    // it went holds the lock of its file there, and comes to serve from our own.
    QStringList lockPaths { m_lockPath };
    if (const QString session = namedSessionRuntimeFolder(); !session.isEmpty() && !sessionRuntimeFolder())
        lockPaths.append(socketPathIn(session, m_dataFolder) + QStringLiteral(".lock"));
    return PlatformServices::otherCopyHoldsLockOpenedAs(lockPaths) ? Claim::olderHolder : Claim::ours;
}

void SingleInstance::keepFiles()
{
    // Served where a launch looks now: the session's folder, or while that is gone (or open to
    // others), the user's own.
    if (const QString place = socketPath(m_dataFolder); place != m_socketPath)
        moveTo(place);
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    // Our own folder, gone (a cache cleaner's work), is made again, private as before.
    if (!sessionRuntimeFolder()) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (PrivateFolder::ensure(folder) != PrivateFolder::State::ours)
            return;
    }
    // The folder as it is now, made anew or not, and the session's in the folder that holds it.
    m_folderWatch->watch(folder, namedSessionRuntimeFolder());
    if (!m_takingLocks.contains(m_lockPath)
        && (m_lockFile < 0 || identityOfPath(m_lockPath) != identityOfFile(m_lockFile)))
        takeLockAgain();
    // Connections go to whoever serves the file under the name; from its quit on, nobody.
    if (m_serving && (m_server < 0 || identityOfPath(m_socketPath) != m_socketFile)) {
        SystemLog::write("Quorvel: the instance socket went; serving it anew: ", m_socketPath);
        closeServer();
        listen();
    }
}

void SingleInstance::moveTo(const QString& socketPath)
{
    SystemLog::write("Quorvel: the runtime folder changed; serving from: ", socketPath);
    // The lock of the folder left stays held: a launch that finds that folder back before this
    // copy serves there again finds the lock of its file held, and waits.
    if (m_lockFile >= 0)
        m_keptLocks.insert(m_lockPath, m_lockFile);
    m_socketPath = socketPath;
    m_lockPath = socketPath + QStringLiteral(".lock");
    m_lockFile = m_keptLocks.value(m_lockPath, -1);
    m_keptLocks.remove(m_lockPath);
    closeServer();
}

void SingleInstance::takeLockAgain()
{
    const int file = openLockFile();
    if (file < 0)
        return;
    SystemLog::write("Quorvel: the instance lock file went; taking its lock anew: ", m_lockPath);
    m_takingLocks.insert(m_lockPath);
    // A launch that made the file holds its lock a moment, until it finds this instance holding
    // the one of the file before; the wait for that is no business of the main thread's.
    const QPointer<SingleInstance> self(this);
    std::thread([file, self, lockPath = m_lockPath] {
        int result;
        do {
            result = ::flock(file, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [file, self, result, lockPath] {
                if (self && result == 0)
                    self->adoptLock(lockPath, file);
                else
                    ::close(file);
            },
            Qt::QueuedConnection);
    }).detach();
}

void SingleInstance::adoptLock(const QString& lockPath, int file)
{
    m_takingLocks.remove(lockPath);
    // The lock of the file before is let go: whoever opened that one finds it has no name. One
    // taken for a folder left meanwhile is kept as that folder's.
    int before = m_lockFile;
    if (lockPath == m_lockPath) {
        m_lockFile = file;
    } else {
        before = m_keptLocks.value(lockPath, -1);
        m_keptLocks.insert(lockPath, file);
    }
    if (before >= 0)
        ::close(before);
    // The name may have gone again while the lock was waited for.
    keepFiles();
}

bool SingleInstance::tryLock()
{
    int result;
    do {
        result = ::flock(m_lockFile, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::optional<qint64> SingleInstance::lockHolder() const
{
    if (m_lockFile < 0)
        return std::nullopt;
    return PlatformServices::fileLockHolder(m_lockFile);
}

void SingleInstance::stopServing()
{
    const QList<int> clients = m_clients.keys();
    for (const int descriptor : clients)
        closeClient(descriptor);
    // Closed, not removed: connections to the file are refused from now on, and the quit waits
    // for no disk.
    m_serving = false;
    closeServer();
}

void SingleInstance::closeServer()
{
    if (m_serverNotifier) {
        m_serverNotifier->setEnabled(false);
        m_serverNotifier->deleteLater();
        m_serverNotifier = nullptr;
    }
    if (m_server >= 0)
        ::close(m_server);
    m_server = -1;
}

SingleInstance::HandOff SingleInstance::handOff(const InstanceRequest& request)
{
    const Descriptor socket { LocalSocket::connectTo(m_socketPath) };
    if (socket.value < 0)
        return HandOff::nobodyListens;
    // Connected: from here on a silence means the holder does not serve (the kernel accepted
    // the connection for it).
    const QByteArray line = request.encoded();
    qsizetype sent = 0;
    while (sent < line.size()) {
        if (!waitForHolder(socket.value, POLLOUT))
            return HandOff::noAnswer;
        const ssize_t written = ::send(
            socket.value, line.constData() + sent, static_cast<size_t>(line.size() - sent), MSG_NOSIGNAL);
        if (written <= 0)
            return HandOff::nobodyListens;
        sent += written;
    }
    QByteArray answer;
    char buffer[8];
    while (!answer.endsWith('\n') && answer.size() < 8) {
        if (!waitForHolder(socket.value, POLLIN))
            return HandOff::noAnswer;
        const ssize_t received = ::recv(socket.value, buffer, sizeof buffer, 0);
        if (received <= 0)
            return HandOff::nobodyListens;
        answer.append(buffer, received);
    }
    return answer == "ok\n" ? HandOff::delivered : HandOff::nobodyListens;
}

bool SingleInstance::waitForHolder(int socket, short events) const
{
    QElapsedTimer waited;
    waited.start();
    const std::optional<qint64> holder = lockHolder();
    const std::function<bool()> advanced = PlatformServices::processProgressWatch(holder.value_or(0));
    while (!LocalSocket::waitFor(socket, events, answerTimeoutMs)) {
        // A second in which the holder got nowhere (stopped, or asleep in a deadlock) is an answer.
        if (!holder || waited.elapsed() >= busyHolderTimeoutMs || !advanced())
            return false;
    }
    return true;
}

bool SingleInstance::listen()
{
    // A crashed instance leaves its socket file; the lock proves nobody serves it now.
    m_server = LocalSocket::listenPrivately(m_socketPath, maximumClients);
    if (m_server < 0) {
        SystemLog::write(
            "Quorvel: cannot serve second launches: ", QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    (void)::chmod(QFile::encodeName(m_socketPath).constData(), socketMode);
    m_socketFile = identityOfPath(m_socketPath);
    m_serverNotifier = new QSocketNotifier(m_server, QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptClients);
    return true;
}

void SingleInstance::acceptClients()
{
    int descriptor;
    while ((descriptor = LocalSocket::acceptSameUser(m_server)) >= 0) {
        if (m_clients.size() >= maximumClients) {
            ::close(descriptor);
            continue;
        }
        Client& client = m_clients[descriptor];
        client.notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(client.notifier, &QSocketNotifier::activated, this,
            [this, descriptor] { readClient(descriptor); });
        client.lineDeadline = new QTimer(this);
        client.lineDeadline->setSingleShot(true);
        connect(client.lineDeadline, &QTimer::timeout, this, [this, descriptor] { closeClient(descriptor); });
        client.lineDeadline->start(clientLineTimeoutMs);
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
    // A sender that gave up waiting (this copy was stalled) has closed its end and launched on
    // its own: its request is not carried out now.
    const bool senderWaits = request && ::send(descriptor, "ok\n", 3, MSG_NOSIGNAL) == 3;
    closeClient(descriptor);
    if (senderWaits)
        emit requestReceived(*request);
}

void SingleInstance::closeClient(int descriptor)
{
    // Called from the notifier's or the deadline's own signal: each goes away once that has
    // returned.
    const Client client = m_clients.take(descriptor);
    client.notifier->setEnabled(false);
    client.notifier->deleteLater();
    client.lineDeadline->stop();
    client.lineDeadline->deleteLater();
    ::close(descriptor);
}

} // namespace quorvel

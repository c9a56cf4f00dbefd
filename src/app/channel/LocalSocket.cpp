/*
 * Opens both ends of a Unix stream socket and admits only peers of the same user. Both ends build
 * their address with socketAddress() and check the other side with peerIsSameUser(), which asks
 * the kernel rather than the peer. Descriptors handed out belong to the caller; those refused here
 * are closed here.
 */
#include "app/channel/LocalSocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvel {
namespace {

std::optional<sockaddr_un> socketAddress(const QString& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // The size must stay below the field's, so that a terminating zero remains: a field of 108
    // bytes takes a path of at most 107.
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

} // namespace

bool LocalSocket::peerIsSameUser(int descriptor)
{
    struct ucred credentials = {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

int LocalSocket::listenPrivately(const QString& path, int backlog)
{
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server < 0)
        return -1;
    ::unlink(QFile::encodeName(path).constData());
    // bind() creates the socket file under this mask, so group and others never get access, not
    // even briefly. The mask belongs to the whole process and is put back at once.
    const mode_t previousMask = ::umask(0077);
    const bool bound = ::bind(server, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(previousMask);
    if (!bound || ::listen(server, backlog) != 0) {
        // close() may overwrite errno, which the caller reads for the reason.
        const int error = errno;
        ::close(server);
        errno = error;
        return -1;
    }
    return server;
}

int LocalSocket::acceptSameUser(int server)
{
    int descriptor;
    // A refused peer does not end the search: the loop goes on to the next connection in the
    // queue.
    while ((descriptor = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        if (peerIsSameUser(descriptor))
            return descriptor;
        ::close(descriptor);
    }
    return -1;
}

int LocalSocket::connectTo(const QString& path)
{
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address)
        return -1;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || !peerIsSameUser(descriptor)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool LocalSocket::waitFor(int descriptor, short events, int timeoutMs)
{
    pollfd entry { descriptor, events, 0 };
    int result;
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // poll() also reports hang-ups and errors nobody asked for; those alone give false.
    return result == 1 && (entry.revents & events);
}

} // namespace quorvel

#pragma once

#include <QString>

namespace quorvel {

// Unix stream sockets between processes of this user: a socket file only this user can reach, a
// connection to one, and the check that the process at the other end runs as this user. Plain
// sockets keep the network library (and its dozen dependencies) out of both processes.
class LocalSocket {
public:
    LocalSocket() = delete;

    // Whether the process at the other end of the connected socket runs as this user.
    static bool peerIsSameUser(int descriptor);
    // A non-blocking socket listening on `path` (replacing whatever file lies there: the caller
    // holds what proves nobody serves it), reachable by this user alone; -1 on failure, with errno.
    static int listenPrivately(const QString& path, int backlog);
    // The next connection waiting on a listening socket, non-blocking, from this user only (others
    // are closed); -1 when none waits.
    static int acceptSameUser(int server);
    // A blocking connection to the socket at `path` whose peer runs as this user; -1 when nobody
    // (of this user) listens there.
    static int connectTo(const QString& path);
    // Waits for the descriptor to become ready for `events` (poll flags); false on timeout or error.
    static bool waitFor(int descriptor, short events, int timeoutMs);
};

} // namespace quorvel

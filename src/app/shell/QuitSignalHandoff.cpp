#include "app/shell/QuitSignalHandoff.h"

#include "app/shell/ExitDeadline.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quorvel {
namespace {

int signalSockets[2] = { -1, -1 };
// The same signals, for the thread that keeps the quit's bound when the main thread is stuck.
int boundSockets[2] = { -1, -1 };

void handleSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Async-signal-safe; a full socket (many signals at once) just drops the extra bytes.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    [[maybe_unused]] const ssize_t told = ::write(boundSockets[0], &byte, 1);
    errno = savedErrno;
}

// Asleep in its read until a signal comes, so it costs nothing while Ombril is idle. Left to the
// end of the process: it holds nothing but the socket.
void keepBoundOnSignals(double limitSeconds)
{
    unsigned char byte = 0;
    while (true) {
        const ssize_t received = ::read(boundSockets[1], &byte, 1);
        if (received == 1)
            ExitDeadline::quitAsked(limitSeconds);
        else if (received == 0 || errno != EINTR)
            return;
    }
}

} // namespace

QuitSignalHandoff::QuitSignalHandoff(double quitLimitSeconds, QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0)
        return;
    // Its reading end blocks; the handler's end never does.
    if (boundSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, boundSockets) == 0) {
        const int flags = ::fcntl(boundSockets[0], F_GETFL);
        ::fcntl(boundSockets[0], F_SETFL, flags | O_NONBLOCK);
        std::thread(keepBoundOnSignals, quitLimitSeconds).detach();
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalHandoff::readSignal);

    struct sigaction action = {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

QuitSignalHandoff::~QuitSignalHandoff()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

void QuitSignalHandoff::readSignal()
{
    unsigned char byte = 0;
    while (::read(signalSockets[1], &byte, 1) == 1)
        emit quitRequested(byte);
}

} // namespace quorvel

#include "platform/x11/X11KeyboardGuardProcess.h"

#include "core/foundation/SystemLog.h"
#include "core/shell/ProgramFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvel {

std::unique_ptr<X11KeyboardGuardProcess> X11KeyboardGuardProcess::start()
{
    const QString path = ProgramFolders::helperProgram(
        QCoreApplication::applicationDirPath(), QLatin1StringView(executableName));
    if (!QFileInfo(path).isExecutable()) {
        SystemLog::write(
            SystemLog::keyboardGuardUnavailable, QStringLiteral("%1 is not installed.").arg(path));
        return nullptr;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The guard's end becomes its standard input; dup2 clears close-on-exec on the copy.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: Ctrl+Z in ombril's terminal stops ombril, and must not stop its guard.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const QByteArray program = QFile::encodeName(path);
    const QByteArray parent = QByteArray::number(::getpid());
    char* arguments[]
        = { const_cast<char*>(program.constData()), const_cast<char*>(parent.constData()), nullptr };
    pid_t pid = 0;
    const int failure = ::posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failure != 0) {
        ::close(ends[0]);
        SystemLog::write(SystemLog::keyboardGuardUnavailable,
            QStringLiteral("%1 did not start: %2").arg(path, QString::fromLocal8Bit(::strerror(failure))));
        return nullptr;
    }
    return std::unique_ptr<X11KeyboardGuardProcess>(new X11KeyboardGuardProcess(pid, ends[0]));
}

X11KeyboardGuardProcess::X11KeyboardGuardProcess(pid_t pid, int socket)
    : m_pid(pid)
    , m_socket(socket)
{
}

X11KeyboardGuardProcess::~X11KeyboardGuardProcess()
{
    // Closing our end ends the guard at once; it is waited for so that no zombie stays, and a
    // guard that does not end (stopped itself) is not waited for long.
    ::close(m_socket);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::waitpid(m_pid, nullptr, WNOHANG) != 0)
            return;
        ::usleep(5000);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

void X11KeyboardGuardProcess::tell(KeyboardGuardCommand::Kind kind, std::uint32_t id)
{
    char buffer[32];
    const std::string_view line = KeyboardGuardCommand::write(kind, id, buffer);
    // A guard that has died must not take ombril with it (no SIGPIPE); a line this short is
    // written whole or not at all.
    while (::send(m_socket, line.data(), line.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) { }
}

} // namespace quorvel

#include "core/shell/EventLog.h"
#include "core/shell/HookFile.h"
#include "core/shell/PidFile.h"
#include "support/FileContents.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace quorvel;

namespace {

// From now on this process is killed (SIGSYS) at any call that waits for the disk: the fsync
// family, or opening a file for synchronous writes. Whether the kernel took the filter.
bool killAtAnyDiskSync()
{
    const sock_filter kill = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
    std::vector<sock_filter> program { BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)) };
    for (const long call :
        { SYS_fsync, SYS_fdatasync, SYS_syncfs, SYS_sync, SYS_sync_file_range, SYS_msync }) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 1));
        program.push_back(kill);
    }
    // O_SYNC holds the O_DSYNC bit too. The flags' low word (a little-endian machine's).
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(SYS_openat), 0, 3));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_DSYNC, 0, 1));
    program.push_back(kill);
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter { static_cast<unsigned short>(program.size()), program.data() };
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

// Writes the ready file, the PID file and two lines of the event log, each into a missing
// folder, with any wait for the disk forbidden; the exit code says what went wrong.
[[noreturn]] void writeHooksWithoutDiskSync()
{
    if (!killAtAnyDiskSync())
        std::_Exit(2);
    bool written = false;
    {
        QTemporaryDir root;
        QProcessEnvironment environment;
        environment.insert(
            QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), root.filePath(QStringLiteral("a/ready")));
        environment.insert(QStringLiteral("QUORVEL_PID_FILE"), root.filePath(QStringLiteral("b/pid")));
        ReadyFile::writeIfRequested(environment);
        PidFile::writeIfRequested(environment);
        const QString logPath = root.filePath(QStringLiteral("c/events.log"));
        {
            // Its lines are written by its end.
            EventLog log(logPath);
            log.record(EventLog::Event::openPanelRequested, 1);
            log.record(EventLog::Event::panelShown, 2);
        }
        const QByteArray pid = HookFile::processId();
        written = fileContents(root.filePath(QStringLiteral("a/ready"))) == "app-delegate-ready " + pid + '\n'
            && fileContents(root.filePath(QStringLiteral("b/pid"))) == pid + '\n'
            && fileContents(logPath) == "openPanel.requested 1\npanel.shown 2\n";
    }
    std::_Exit(written ? 0 : 1);
}

} // namespace

// The files a harness waits on are signals, not data to keep: the main thread that writes them
// is to serve the key the harness presses next, not to wait for a busy disk.
TEST(HookWrites, NeverWaitForTheDisk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(writeHooksWithoutDiskSync(), testing::ExitedWithCode(0), "");
}

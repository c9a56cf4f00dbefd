#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace quorvel {

// Finds the processes of the running applications in the kernel's process table under a root
// folder ("/" on the machine, a fixture tree in tests). A process belongs to the nearest of its
// ancestors (itself included) that is an application's window process, else to the application
// whose systemd application scope it shares. Only the given user's processes are read; a
// process that vanishes while being read is left out or counted without the missing value.
class LinuxProcessTable {
public:
    // `user`: the only owner whose processes are read (nothing: every owner).
    LinuxProcessTable(QString root, std::optional<uint> user, long clockTicksPerSecond);
    // This machine, this user.
    static LinuxProcessTable live();

    QList<ApplicationProcessFootprint> footprints(const QList<ApplicationMemoryCandidate>& candidates) const;

    struct ProcessStat {
        qint32 parent = 0;
        std::uint64_t cpuTicks = 0; // user + system
        friend bool operator==(const ProcessStat&, const ProcessStat&) = default;
    };
    // /proc/<pid>/stat: the command name may hold spaces and parentheses.
    static std::optional<ProcessStat> parseStat(QByteArrayView stat);
    // The real user of /proc/<pid>/status.
    static std::optional<uint> parseRealUser(QByteArrayView status);
    // "Pss:" of /proc/<pid>/smaps_rollup, in bytes.
    static std::optional<std::uint64_t> parseProportionalBytes(QByteArrayView smapsRollup);
    // The unified cgroup's systemd application scope ("…/app-….scope"), or empty.
    static QString applicationScope(QByteArrayView cgroup);

    std::optional<QString> executablePath(qint32 pid) const;

private:
    QString procPath(qint32 pid, const char* file) const;

    QString m_root;
    std::optional<uint> m_user;
    long m_ticksPerSecond;
};

} // namespace quorvel

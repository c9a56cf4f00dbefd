/*
 * Reads text files under the root's proc folder and builds a footprint for each process it can tie
 * to a regular application. footprints() drives the work: it maps window processes to bundle
 * paths, reads status and stat for the numeric entries, follows parent links to an owner, falls
 * back to the cgroup scope, and last reads smaps_rollup and the exe link. The static parsers see
 * bytes alone and answer an empty value for text they cannot use, so footprints() decides whether
 * to skip the process or leave one value out.
 */
#include "core/appmemory/LinuxProcessTable.h"

#include "core/foundation/KernelTextFile.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <unistd.h>

namespace quorvel {

namespace {

// The first whitespace-separated word after `key` on the line that starts with it.
QByteArrayView valueOf(QByteArrayView text, QByteArrayView key)
{
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        if (line.startsWith(key)) {
            // Trimming drops the padding after the key. A space is looked for first and a tab only
            // when there is none: "Uid:\t1000\t1000" gives "1000", and "Pss:   1234 kB" gives
            // "1234".
            QByteArrayView rest = line.sliced(key.size()).trimmed();
            const qsizetype space = rest.indexOf(' ') >= 0 ? rest.indexOf(' ') : rest.indexOf('\t');
            return space >= 0 ? rest.first(space) : rest;
        }
        at = end + 1;
    }
    return {};
}

} // namespace

// The tick rate is a divisor in footprints(), so it must stay positive; sysconf answers -1 on
// failure, which becomes 100 here.
LinuxProcessTable::LinuxProcessTable(QString root, std::optional<uint> user, long clockTicksPerSecond)
    : m_root(std::move(root))
    , m_user(user)
    , m_ticksPerSecond(clockTicksPerSecond > 0 ? clockTicksPerSecond : 100)
{
    // procPath() appends "proc/" directly and relies on this closing slash.
    if (!m_root.endsWith(u'/'))
        m_root += u'/';
}

LinuxProcessTable LinuxProcessTable::live()
{
    return LinuxProcessTable(QStringLiteral("/"), uint(::getuid()), ::sysconf(_SC_CLK_TCK));
}

QString LinuxProcessTable::procPath(qint32 pid, const char* file) const
{
    return m_root + QStringLiteral("proc/") + QString::number(pid) + u'/' + QLatin1StringView(file);
}

std::optional<LinuxProcessTable::ProcessStat> LinuxProcessTable::parseStat(QByteArrayView stat)
{
    // "pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime …"
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Fields are counted from the first word after the name, so the state is 0, ppid 1, utime 11
    // and stime 12. Reading stops at 13 because nothing later is used.
    QList<QByteArrayView> fields;
    QByteArrayView rest = stat.sliced(close + 1);
    qsizetype i = 0;
    while (i < rest.size() && fields.size() < 13) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\n'))
            ++i;
        const qsizetype start = i;
        while (i < rest.size() && rest[i] != ' ' && rest[i] != '\n')
            ++i;
        if (i > start)
            fields.append(rest.sliced(start, i - start));
    }
    if (fields.size() < 13)
        return std::nullopt;
    const std::optional<qint32> parent = KernelTextFile::number<qint32>(fields[1]);
    const std::optional<std::uint64_t> user = KernelTextFile::number<std::uint64_t>(fields[11]);
    const std::optional<std::uint64_t> system = KernelTextFile::number<std::uint64_t>(fields[12]);
    if (!parent || !user || !system)
        return std::nullopt;
    return ProcessStat { *parent, *user + *system };
}

std::optional<uint> LinuxProcessTable::parseRealUser(QByteArrayView status)
{
    // The Uid line lists the real, effective, saved and filesystem ids in that order, so its first
    // word is the real one.
    return KernelTextFile::number<uint>(valueOf(status, "Uid:"));
}

std::optional<std::uint64_t> LinuxProcessTable::parseProportionalBytes(QByteArrayView smapsRollup)
{
    const std::optional<std::uint64_t> kilobytes
        = KernelTextFile::number<std::uint64_t>(valueOf(smapsRollup, "Pss:"));
    // Keeps the product within 64 bits: 18014398509481983 kB is the largest count that passes.
    if (!kilobytes || *kilobytes > UINT64_MAX / 1024)
        return std::nullopt;
    return *kilobytes * 1024;
}

QString LinuxProcessTable::applicationScope(QByteArrayView cgroup)
{
    // The unified hierarchy's line is "0::/user.slice/…/app-org.gnome.Terminal-1234.scope".
    const qsizetype at = cgroup.indexOf("0::");
    if (at < 0)
        return {};
    QByteArrayView path = cgroup.sliced(at + 3);
    const qsizetype end = path.indexOf('\n');
    if (end >= 0)
        path = path.first(end);
    path = path.trimmed();
    // Without a slash lastIndexOf() gives -1, so the slice starts at 0 and takes the whole path.
    // Only this last part is tested, but the full path is returned, which keeps equally named
    // scopes in different slices apart.
    const QByteArrayView last = path.sliced(path.lastIndexOf('/') + 1);
    if (!last.startsWith("app-") || !last.endsWith(".scope"))
        return {};
    return QString::fromUtf8(path);
}

std::optional<QString> LinuxProcessTable::executablePath(qint32 pid) const
{
    char target[PATH_MAX];
    const ssize_t length
        = ::readlink(QFile::encodeName(procPath(pid, "exe")).constData(), target, sizeof target - 1);
    // readlink writes no terminating zero, so the name is bounded by this length alone. A failed
    // call gives -1 and ends here.
    if (length <= 0)
        return std::nullopt;
    QString path = QFile::decodeName(QByteArray(target, length));
    // An executable replaced on disk while it runs (an upgrade) keeps its old name.
    if (path.endsWith(QStringLiteral(" (deleted)")))
        path.chop(10);
    return path;
}

QList<ApplicationProcessFootprint> LinuxProcessTable::footprints(
    const QList<ApplicationMemoryCandidate>& candidates) const
{
    QHash<qint32, QString> ownerOfWindowProcess;
    for (const ApplicationMemoryCandidate& candidate : candidates) {
        if (!candidate.isRegular)
            continue;
        // If two regular candidates name the same process, the later one replaces the earlier.
        for (qint32 pid : candidate.processIdentifiers)
            ownerOfWindowProcess.insert(pid, candidate.bundlePath);
    }
    // Without a window process neither ancestry nor scope could lead to an owner, so the process
    // table is not scanned at all.
    if (ownerOfWindowProcess.isEmpty())
        return {};

    struct Process {
        ProcessStat stat;
    };
    QHash<qint32, Process> processes;
    QList<qint32> order;
    const QStringList entries
        = QDir(m_root + QStringLiteral("proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint32 pid = entry.toInt(&numeric);
        // Names that are not numbers fail the conversion. Process 1 is left out too, and the
        // ancestry walk stops before it.
        if (!numeric || pid <= 1 || processes.contains(pid))
            continue;
        if (m_user) {
            // An id that cannot be parsed compares unequal to the set user, so that process is
            // skipped as well. A skipped process is also absent from `processes`, and a parent
            // chain passing through it ends there.
            const std::optional<QByteArray> status = KernelTextFile::read(procPath(pid, "status"));
            if (!status || parseRealUser(*status) != m_user)
                continue; // another user's, or gone
        }
        const std::optional<QByteArray> stat = KernelTextFile::read(procPath(pid, "stat"));
        const std::optional<ProcessStat> parsed = stat ? parseStat(*stat) : std::nullopt;
        if (!parsed)
            continue;
        processes.insert(pid, { *parsed });
        order.append(pid);
    }

    // Application scopes of the window processes, for helpers started outside their tree.
    QHash<QString, QString> ownerOfScope;
    for (auto it = ownerOfWindowProcess.begin(); it != ownerOfWindowProcess.end(); ++it) {
        if (const std::optional<QByteArray> cgroup = KernelTextFile::read(procPath(it.key(), "cgroup"))) {
            const QString scope = applicationScope(*cgroup);
            if (!scope.isEmpty())
                ownerOfScope.insert(scope, it.value());
        }
    }

    // Remembers a walk's outcome for the processes on it, including "no owner", so siblings do not
    // repeat the way through their common parents.
    QHash<qint32, std::optional<QString>> ownerMemo;
    auto ownerByAncestry = [&](qint32 pid) -> std::optional<QString> {
        QList<qint32> walked;
        std::optional<QString> owner;
        qint32 at = pid;
        // The step limit ends the walk even if parent links, read at different moments, form a
        // loop.
        for (int step = 0; step < 256 && at > 1; ++step) {
            if (const auto memo = ownerMemo.constFind(at); memo != ownerMemo.constEnd()) {
                owner = *memo;
                break;
            }
            walked.append(at);
            // Looked up before `processes`, so a window process whose own stat could not be read
            // still claims its descendants.
            if (const auto window = ownerOfWindowProcess.constFind(at);
                window != ownerOfWindowProcess.constEnd()) {
                owner = *window;
                break;
            }
            const auto process = processes.constFind(at);
            if (process == processes.constEnd())
                break;
            at = process->stat.parent;
        }
        // With window process 100 and the chain 300, 200, 100, the walk from 300 stores the owner
        // for all three. A later process 400 under 200 then stops at the memo after one step.
        for (qint32 p : walked)
            ownerMemo.insert(p, owner);
        return owner;
    };

    QList<ApplicationProcessFootprint> result;
    for (qint32 pid : order) {
        std::optional<QString> owner = ownerByAncestry(pid);
        if (!owner && !ownerOfScope.isEmpty()) {
            if (const std::optional<QByteArray> cgroup = KernelTextFile::read(procPath(pid, "cgroup"))) {
                // Empty scopes were never stored as keys, so a process outside an application
                // scope finds nothing here.
                const auto scoped = ownerOfScope.constFind(applicationScope(*cgroup));
                if (scoped != ownerOfScope.constEnd())
                    owner = *scoped;
            }
        }
        if (!owner)
            continue;
        // Read only once an owner is known, since the kernel has to go through the process's
        // mappings to answer. If it cannot be read, the row stays and only its memory value is
        // missing.
        const std::optional<QByteArray> rollup = KernelTextFile::read(procPath(pid, "smaps_rollup"));
        // Whole seconds and the remainder are scaled apart, so the full tick count is never
        // multiplied by a billion. At 100 ticks per second, 250 ticks give 2 * 1000000000 + 50 *
        // 1000000000 / 100 = 2500000000 nanoseconds.
        const std::uint64_t ticks = processes[pid].stat.cpuTicks;
        result.append({
            pid,
            executablePath(pid),
            rollup ? parseProportionalBytes(*rollup) : std::nullopt,
            ticks / std::uint64_t(m_ticksPerSecond) * 1000000000ull
                + ticks % std::uint64_t(m_ticksPerSecond) * 1000000000ull / std::uint64_t(m_ticksPerSecond),
            owner,
        });
    }
    return result;
}

} // namespace quorvel

/*
 * Loads the machine for as long as the object lives: the constructor narrows the CPU affinity of
 * this process and of the listed session processes to one small shared set, then starts shell
 * loops that inherit it. Each step is recorded once it succeeds, so after an early return the
 * destructor undoes just what was done, and loaded() stays false.
 */
#include "BusyCores.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace x11kit {
namespace {

constexpr int spinnerCount = 8;
constexpr int processorCount = 2;

// Saves the old mask before setting the new one, so a failed read changes nothing. Pid 0 means the
// caller.
bool pin(pid_t pid, const cpu_set_t& set, cpu_set_t& former)
{
    return sched_getaffinity(pid, sizeof(former), &former) == 0
        && sched_setaffinity(pid, sizeof(set), &set) == 0;
}

} // namespace

BusyCores::BusyCores()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    // With processors 2, 3 and 5 allowed, this picks 2 and 3.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processorCount; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    QList<pid_t> pids { 0 };
    const QStringList session = QProcessEnvironment::systemEnvironment()
                                    .value(QStringLiteral("QUORVEL_X11_SESSION_PIDS"))
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& pid : session)
        pids.append(pid.toInt());
    for (const pid_t pid : pids) {
        Pinned pinned { pid, {} };
        if (!pin(pid, chosen, pinned.formerSet))
            return;
        m_pinned.push_back(pinned);
    }
    // Started after this process was pinned, the spinners stay on its processors.
    for (int i = 0; i < spinnerCount; ++i) {
        auto spinner = std::make_unique<QProcess>();
        spinner->start(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("while :; do :; done") });
        if (!spinner->waitForStarted())
            return;
        m_spinners.push_back(std::move(spinner));
    }
    m_loaded = true;
}

BusyCores::~BusyCores()
{
    // The shell loops never end by themselves, hence the kill.
    for (const std::unique_ptr<QProcess>& spinner : m_spinners) {
        spinner->kill();
        spinner->waitForFinished(5000);
    }
    for (const Pinned& pinned : m_pinned)
        (void)sched_setaffinity(pinned.pid, sizeof(pinned.formerSet), &pinned.formerSet);
}

} // namespace x11kit

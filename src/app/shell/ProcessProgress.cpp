#include "app/shell/ProcessProgress.h"

#include "core/triggers/ThreadStat.h"

#include <QFile>

#include <string_view>

namespace quorvel {
namespace {

QByteArray mainThreadFile(qint64 processId, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/%2").arg(processId).arg(QLatin1String(name)));
    if (processId <= 0 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(512);
}

} // namespace

ProcessProgress::ProcessProgress(qint64 processId)
    : m_processId(processId)
    , m_lastTimes(schedulerTimes())
{
}

QByteArray ProcessProgress::schedulerTimes() const
{
    // Time on a processor, time waiting for one, and how many times it was given one: each grows
    // whenever the thread runs, and only then.
    return mainThreadFile(m_processId, "schedstat");
}

bool ProcessProgress::advanced()
{
    const QByteArray times = schedulerTimes();
    const bool ran = !times.isEmpty() && times != m_lastTimes;
    m_lastTimes = times;
    // A thread inside a long write to a busy disk is not scheduled until it is done, yet comes back.
    const QByteArray stat = mainThreadFile(m_processId, "stat");
    return ran
        || ThreadStat::isRunningOrWaitingForDisk(
            std::string_view(stat.constData(), std::size_t(stat.size())));
}

} // namespace quorvel

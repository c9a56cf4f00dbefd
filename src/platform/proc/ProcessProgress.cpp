#include "platform/proc/ProcessProgress.h"

#include "platform/proc/ProcFolder.h"

namespace quorvel {

ProcessProgress::ProcessProgress(qint64 processId)
    : m_processId(processId)
    , m_lastTimes(schedulerTimes())
{
}

QByteArray ProcessProgress::schedulerTimes() const
{
    // Time on a processor, time waiting for one, and how many times it was given one: each grows
    // whenever the thread runs, and only then.
    return ProcFolder::ofMainThread(m_processId).file("schedstat");
}

bool ProcessProgress::advanced()
{
    const QByteArray times = schedulerTimes();
    const bool ran = !times.isEmpty() && times != m_lastTimes;
    m_lastTimes = times;
    // A thread inside a long write to a busy disk is not scheduled until it is done, yet comes back.
    return ran || ProcFolder::ofMainThread(m_processId).isRunningOrWaitingForDisk();
}

} // namespace quorvel

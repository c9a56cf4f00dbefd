/*
 * Filters the running copies down to the process ids to ask to quit, keeping their order.
 */
#include "core/shell/StaleSiblingPolicy.h"

#include <QDir>

namespace quorvel {

QList<qint64> StaleSiblingPolicy::staleProcessIds(const QList<RunningCopy>& copies, qint64 ownProcessId)
{
    QList<qint64> stale;
    for (const RunningCopy& copy : copies) {
        if (copy.processId == ownProcessId || copy.processId <= 1 || !copy.holdsInstanceLock)
            continue;
        // Cleaning first resolves "/a/dist/../b/app" to "/a/b/app", which does not count as a
        // "/dist/" path.
        if (!copy.programPath || !QDir::cleanPath(*copy.programPath).contains(QStringLiteral("/dist/")))
            stale.append(copy.processId);
    }
    return stale;
}

} // namespace quorvel

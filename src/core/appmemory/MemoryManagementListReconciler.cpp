/*
 * Builds the next list of rows in three passes: it indexes the usable sampled records by bundle
 * path, walks the earlier rows to settle their order, and appends the records that found no place.
 */
#include "core/appmemory/MemoryManagementListReconciler.h"

namespace quorvel::MemoryManagementListReconciler {

QList<ApplicationMemoryRecord> reconcile(const QList<ApplicationMemoryRecord>& previous,
    const QList<ApplicationMemoryRecord>& sampled, const QSet<QString>& activeBundlePaths,
    const std::function<ApplicationQuitState(const QString&)>& quitState)
{
    // A sample holding one bundle path twice keeps its first record of it.
    QList<ApplicationMemoryRecord> active;
    // Holds positions in `active`, which stay valid while that list grows.
    QHash<QString, qsizetype> indexByPath;
    for (const ApplicationMemoryRecord& record : sampled) {
        if (!activeBundlePaths.contains(record.bundlePath) || indexByPath.contains(record.bundlePath))
            continue;
        indexByPath.insert(record.bundlePath, active.size());
        active.append(record);
    }

    QList<ApplicationMemoryRecord> rows;
    QSet<QString> placed;
    for (const ApplicationMemoryRecord& row : previous) {
        if (placed.contains(row.bundlePath))
            continue;
        if (const auto found = indexByPath.constFind(row.bundlePath); found != indexByPath.constEnd()) {
            rows.append(active[*found]);
            placed.insert(row.bundlePath);
            continue;
        }
        // Reached only by rows the sample did not supply. Both conditions must hold: once the path
        // leaves the active set, the row goes whatever its quit state.
        const ApplicationQuitState::Kind state = quitState(row.bundlePath).kind;
        if (activeBundlePaths.contains(row.bundlePath)
            && (state == ApplicationQuitState::Kind::requesting
                || state == ApplicationQuitState::Kind::stillRunning)) {
            rows.append(row);
            placed.insert(row.bundlePath);
        }
    }
    // `placed` needs no update here, because `active` holds each path once.
    for (const ApplicationMemoryRecord& record : active) {
        if (!placed.contains(record.bundlePath))
            rows.append(record);
    }
    return rows;
}

} // namespace quorvel::MemoryManagementListReconciler

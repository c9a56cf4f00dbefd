#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"
#include "core/appmemory/ApplicationQuitState.h"

#include <QSet>

namespace quorvel::MemoryManagementListReconciler {

// Merges a sample into the rows shown without reordering them: continuing rows take their new
// values in place, an application being quit keeps its last row while it still runs, rows of
// applications that stopped go, and new applications come at the end.
QList<ApplicationMemoryRecord> reconcile(const QList<ApplicationMemoryRecord>& previous,
    const QList<ApplicationMemoryRecord>& sampled, const QSet<QString>& activeBundlePaths,
    const std::function<ApplicationQuitState(const QString&)>& quitState);

} // namespace quorvel::MemoryManagementListReconciler

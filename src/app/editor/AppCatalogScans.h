#pragma once

#include "core/foundation/WorkQueue.h"
#include "core/panel/AppSearchIndex.h"
#include "core/panel/InstalledApp.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class InstalledAppCatalogCache;

// The application pickers' scans of the installed applications and their search index, off the
// main thread on a queue of this object's own, side by side, so that a slow scan holds up no newer
// picker. A scan fills the catalogue cache even when the picker that asked has gone by then. A scan
// holds none of the user's data: the end of the process does not wait for one that runs. Main
// thread.
class AppCatalogScans : public QObject {
    Q_OBJECT

public:
    // Produces the installed applications; runs on a worker thread.
    using AppLoader = std::function<InstalledAppList()>;
    struct Loaded {
        InstalledAppList apps;
        std::shared_ptr<const AppSearchIndex> index;
    };

    // A scan left running at the end still stores into `cache`, which must outlive it (the shared
    // cache does).
    explicit AppCatalogScans(InstalledAppCatalogCache& cache, QObject* parent = nullptr);
    ~AppCatalogScans() override;

    InstalledAppCatalogCache& cache() const { return m_cache; }

    // Scans with `loader` when `cached` is empty, storing what it found in the cache, and indexes
    // the list. `deliver` gets the outcome on the main thread unless `context` is gone by then; a
    // job that starts once `requester` has expired does nothing.
    void load(AppLoader loader, std::optional<InstalledAppList> cached, std::weak_ptr<int> requester,
        QObject* context, std::function<void(Loaded)> deliver);
    // Blocks until every scan has ended.
    void waitForDone();

private:
    InstalledAppCatalogCache& m_cache;
    WorkQueue m_scans { QStringLiteral("com.quorvel.app-catalog-scans"), WorkQueue::sideBySide(),
        WorkQueue::defaultLinger, WorkQueue::AtEnd::abandon };
};

} // namespace quorvel

#include "app/editor/AppCatalogScans.h"

#include "core/foundation/AbandonedWork.h"
#include "core/panel/InstalledAppCatalogCache.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace quorvel {

namespace {

std::shared_ptr<const AppSearchIndex> searchIndexOf(const InstalledAppList& apps)
{
    QList<AppSearchIndex::Entry> entries;
    entries.reserve(apps.size());
    for (const InstalledApp& app : apps)
        entries.append({ app.name, app.path });
    return std::make_shared<const AppSearchIndex>(entries);
}

} // namespace

AppCatalogScans::AppCatalogScans(InstalledAppCatalogCache& cache, QObject* parent)
    : QObject(parent)
    , m_cache(cache)
    , m_pool(std::make_unique<QThreadPool>())
{
}

AppCatalogScans::~AppCatalogScans()
{
    AbandonedWork::adopt(std::move(m_pool));
}

void AppCatalogScans::load(AppLoader loader, std::optional<InstalledAppList> cached,
    std::weak_ptr<int> requester, QObject* context, std::function<void(Loaded)> deliver)
{
    // Owned by the context: a picker that is gone receives nothing.
    auto* watcher = new QFutureWatcher<std::optional<Loaded>>(context);
    connect(watcher, &QFutureWatcherBase::finished, context, [watcher, deliver = std::move(deliver)] {
        std::optional<Loaded> loaded = watcher->result();
        watcher->deleteLater();
        if (loaded)
            deliver(std::move(*loaded));
    });
    watcher->setFuture(QtConcurrent::run(m_pool.get(),
        [cache = &m_cache, loader = std::move(loader), cached = std::move(cached),
            requester = std::move(requester)]() -> std::optional<Loaded> {
            if (requester.expired())
                return std::nullopt;
            Loaded loaded { cached ? *cached : loader(), nullptr };
            if (!cached)
                cache->store(loaded.apps);
            loaded.index = searchIndexOf(loaded.apps);
            return loaded;
        }));
}

void AppCatalogScans::waitForDone()
{
    m_pool->waitForDone();
}

} // namespace quorvel

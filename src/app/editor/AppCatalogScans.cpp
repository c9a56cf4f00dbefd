/*
 * Runs application scans as jobs on a work queue and hands each result back together with its
 * search index. A job either takes the cached list it was given or calls the loader and stores
 * what that found; both ways end in building the index.
 */
#include "app/editor/AppCatalogScans.h"

#include "core/panel/InstalledAppCatalogCache.h"

#include <utility>

namespace quorvel {

namespace {

// Entries keep the order of the list, because the picker asks for scores by position.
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
{
}

AppCatalogScans::~AppCatalogScans() = default;

void AppCatalogScans::load(AppLoader loader, std::optional<InstalledAppList> cached,
    std::weak_ptr<int> requester, QObject* context, std::function<void(Loaded)> deliver)
{
    // A picker that is gone receives nothing.
    m_scans.post<std::optional<Loaded>>(
        [cache = &m_cache, loader = std::move(loader), cached = std::move(cached),
            requester = std::move(requester)]() -> std::optional<Loaded> {
            // Checked only at the start: a requester that goes away during the scan does not keep
            // the result from the cache.
            if (requester.expired())
                return std::nullopt;
            Loaded loaded { cached ? *cached : loader(), nullptr };
            if (!cached)
                cache->store(loaded.apps);
            loaded.index = searchIndexOf(loaded.apps);
            return loaded;
        },
        context,
        [deliver = std::move(deliver)](std::optional<Loaded> loaded) {
            if (loaded)
                deliver(std::move(*loaded));
        });
}

void AppCatalogScans::waitForDone()
{
    m_scans.drain();
}

} // namespace quorvel

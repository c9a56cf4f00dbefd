/*
 * Holds one list with its load time under a mutex; snapshot() measures the age with the injected
 * clock and copies the list out or drops it.
 */
#include "core/panel/InstalledAppCatalogCache.h"

namespace quorvel {

InstalledAppCatalogCache::InstalledAppCatalogCache(qint64 maxAgeSeconds, Clock now)
    : m_maxAgeSeconds(maxAgeSeconds)
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

InstalledAppCatalogCache& InstalledAppCatalogCache::shared()
{
    static InstalledAppCatalogCache cache(300);
    return cache;
}

std::optional<InstalledAppList> InstalledAppCatalogCache::snapshot()
{
    const std::lock_guard guard(m_lock);
    // Compared in milliseconds: 300 s allows 300000 ms, and an age of exactly that still counts.
    if (m_entry && m_entry->loadedAt.msecsTo(m_now()) <= m_maxAgeSeconds * 1000)
        return m_entry->apps;
    m_entry.reset();
    return std::nullopt;
}

void InstalledAppCatalogCache::store(InstalledAppList apps)
{
    const std::lock_guard guard(m_lock);
    m_entry = Entry { std::move(apps), m_now() };
}

} // namespace quorvel

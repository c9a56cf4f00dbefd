#pragma once

#include "core/panel/InstalledApp.h"

#include <QDateTime>

#include <functional>
#include <mutex>
#include <optional>

namespace quorvel {

// Keeps one scanned list of installed applications for a few minutes, so that opening the
// application picker again does not scan again. The picker stores from its loading thread and
// reads on the main thread; the entry is guarded by a lock of its own.
class InstalledAppCatalogCache {
public:
    using Clock = std::function<QDateTime()>;

    explicit InstalledAppCatalogCache(qint64 maxAgeSeconds, Clock now = {});

    // The process-wide cache, kept for 300 s.
    static InstalledAppCatalogCache& shared();

    // The stored list while it is at most maxAge old (a clock that moved back counts as fresh);
    // an older list is dropped and nothing comes back until the next store.
    std::optional<InstalledAppList> snapshot();
    void store(InstalledAppList apps);

private:
    struct Entry {
        InstalledAppList apps;
        QDateTime loadedAt;
    };

    std::mutex m_lock;
    const qint64 m_maxAgeSeconds;
    const Clock m_now;
    std::optional<Entry> m_entry;
};

} // namespace quorvel

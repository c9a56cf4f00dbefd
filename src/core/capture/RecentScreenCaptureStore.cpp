/*
 * Keeps the newest capture in memory and a short list of regions, newest first, that can outlive
 * the process through the preferences. Construction reads the stored list once, and each recording
 * then updates both values under one mutex, writes the list back if persistence is on, and calls
 * the listener after unlocking. Readers take the same mutex and get copies, so what they hold does
 * not change when a later capture is recorded.
 */
#include "core/capture/RecentScreenCaptureStore.h"

#include "core/settings/PreferenceStore.h"

#include <QJsonArray>

namespace quorvel {
namespace {

bool isBoundToDisplay(const ScreenCaptureRegion& region)
{
    return region.displayID && region.displayUUID;
}

} // namespace

// Loading takes no lock, since no other thread can have the object during construction. Calling an
// empty std::function throws, so an empty clock is replaced here and record() can call m_now
// unchecked.
RecentScreenCaptureStore::RecentScreenCaptureStore(
    PreferenceStore& preferences, bool persistsReusableRegion, Clock now)
    : m_preferences(preferences)
    , m_persistsReusableRegion(persistsReusableRegion)
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    if (m_persistsReusableRegion)
        load();
}

void RecentScreenCaptureStore::load()
{
    // One element of the wrong shape makes the whole list unreadable; the last region alone
    // is the fallback.
    if (const std::optional<QJsonValue> stored = m_preferences.value(recentRegionsKey);
        stored && stored->isArray()) {
        QList<ScreenCaptureRegion> regions;
        bool whole = true;
        for (const QJsonValue& element : stored->toArray()) {
            const std::optional<ScreenCaptureRegion> region = ScreenCaptureRegion::fromJson(element);
            if (!region) {
                whole = false;
                break;
            }
            // Elements beyond the capacity are still decoded, so with six stored, a malformed
            // sixth discards the five before it.
            if (isBoundToDisplay(*region) && regions.size() < recentRegionCapacity)
                regions.append(*region);
        }
        if (whole && !regions.isEmpty()) {
            m_recentReusableRegions = regions;
            return;
        }
    }
    // Also reached when the list is missing, empty or has no region carrying both display fields.
    if (const std::optional<QJsonValue> stored = m_preferences.value(lastRegionKey)) {
        const std::optional<ScreenCaptureRegion> region = ScreenCaptureRegion::fromJson(*stored);
        if (region && isBoundToDisplay(*region))
            m_recentReusableRegions = { *region };
    }
}

// Runs with m_mutex already held by record(). The mutex is not recursive, so calling lastRegion()
// or recentRegions() from here would deadlock.
void RecentScreenCaptureStore::persist()
{
    QJsonArray regions;
    for (const ScreenCaptureRegion& region : m_recentReusableRegions)
        regions.append(region.toJson());
    m_preferences.setValue(recentRegionsKey, regions);
    if (!m_recentReusableRegions.isEmpty())
        m_preferences.setValue(lastRegionKey, m_recentReusableRegions.first().toJson());
}

void RecentScreenCaptureStore::record(const ScreenCaptureResult& result,
    const std::optional<QByteArray>& imageData, const std::optional<QByteArray>& plainImageData)
{
    {
        const std::lock_guard lock(m_mutex);
        m_latest = RecentScreenCapture { result.region, imageData, m_now(), plainImageData };
        // A result without a region still replaces m_latest but leaves the region list and the
        // preferences alone.
        if (result.region) {
            // Removing equal entries first turns a repeat into a move to the front: recording B
            // over A, B, C gives B, A, C. Equality includes the display fields, so the same
            // rectangle on another display is a separate entry.
            m_recentReusableRegions.removeAll(*result.region);
            m_recentReusableRegions.prepend(*result.region);
            while (m_recentReusableRegions.size() > recentRegionCapacity)
                m_recentReusableRegions.removeLast();
            if (m_persistsReusableRegion)
                persist();
        }
    }
    // With the lock released, the listener can call snapshot() or lastRegion() without
    // deadlocking.
    if (onRecorded)
        onRecorded(result, imageData);
}

std::optional<RecentScreenCapture> RecentScreenCaptureStore::snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_latest;
}

std::optional<ScreenCaptureRegion> RecentScreenCaptureStore::lastRegion() const
{
    const std::lock_guard lock(m_mutex);
    if (m_recentReusableRegions.isEmpty())
        return std::nullopt;
    return m_recentReusableRegions.first();
}

QList<ScreenCaptureRegion> RecentScreenCaptureStore::recentRegions() const
{
    const std::lock_guard lock(m_mutex);
    return m_recentReusableRegions;
}

} // namespace quorvel

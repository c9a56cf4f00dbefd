#pragma once

#include "core/capture/RecentScreenCapture.h"
#include "core/capture/RecentScreenCaptureRecording.h"
#include "core/capture/ScreenCaptureResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace quorvel {

class PreferenceStore;

// The latest capture (memory only) and up to five reusable regions, most recent first, kept in
// the preferences. Safe from any thread: a capture's worker records while the overlay reads.
class RecentScreenCaptureStore final : public RecentScreenCaptureRecording {
public:
    using Clock = std::function<QDateTime()>;
    using RecordedCallback
        = std::function<void(const ScreenCaptureResult&, const std::optional<QByteArray>&)>;

    static constexpr int recentRegionCapacity = 5;
    static inline const QString recentRegionsKey = QStringLiteral("QuorvelRecentCaptureRegions");
    static inline const QString lastRegionKey = QStringLiteral("QuorvelLastCaptureRegion");

    // `persistsReusableRegion` false keeps the regions in memory only (a test that must not touch
    // the user's file); when true the regions are loaded now. An empty clock is the current time.
    RecentScreenCaptureStore(PreferenceStore& preferences, bool persistsReusableRegion, Clock now = {});

    // Told of every recorded capture, outside the lock, on the recording thread. Set once
    // before captures begin.
    RecordedCallback onRecorded;

    using RecentScreenCaptureRecording::record;
    void record(const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData,
        const std::optional<QByteArray>& plainImageData) override;
    std::optional<RecentScreenCapture> snapshot() const override;
    std::optional<ScreenCaptureRegion> lastRegion() const override;
    QList<ScreenCaptureRegion> recentRegions() const;

private:
    void load();
    void persist();

    PreferenceStore& m_preferences;
    const bool m_persistsReusableRegion;
    Clock m_now;
    mutable std::mutex m_mutex; // guards m_latest and m_recentReusableRegions
    std::optional<RecentScreenCapture> m_latest;
    QList<ScreenCaptureRegion> m_recentReusableRegions;
};

} // namespace quorvel

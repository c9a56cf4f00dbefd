#pragma once

#include "core/settings/StatsMetric.h"
#include "core/status/StatsTilePresentationKey.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// The tray statistics tile's controller, apart from the tray it draws on: while shown it keeps
// the tooltip at the detail line and redraws only when its presentation key changes. The surface
// is given as functions, so that it runs headless. Main thread.
class StatsTilePresenter {
public:
    // What the tile shows now.
    enum class Content { placeholder, image, recordingTitle };

    struct Surface {
        std::function<void(const QString& toolTip)> setToolTip;
        // Draws the key's segments (or the recording title) in place of what was shown.
        std::function<void(Content content, const StatsTilePresentationKey& key)> draw;
        std::function<QString()> paletteName;
        std::function<double()> barHeight;
        std::function<double()> backingScale;
        // True while the tile's picture shows no figures (a square icon): the detail line then
        // carries the coding-agent quota too, which is shown nowhere else.
        std::function<bool()> detailLineHoldsQuota;
    };

    std::optional<SystemStatsSnapshot> latestSnapshot;
    std::optional<QList<StatsMetric>> latestMetrics;
    StatsTileDensity latestDensity = StatsTileDensity::full;
    std::optional<RecordingOverlay> recordingOverlay;

    // A second show while shown changes nothing; a show after a hide draws again.
    void show(Surface surface);
    void hide();
    bool isShown() const { return m_surface.has_value(); }

    // Sets the tooltip, then draws when the key changed. True when it drew.
    bool renderCurrentPresentation();
    // The palette of the tray changed: draws when its name differs from the last drawing's.
    bool renderIfPaletteChanged();

    // The detail line of the latest sample, or "…" without one; with the quota while the
    // surface asks for it.
    QString detailLine() const;
    // The overlay for a recording: only while it records or is paused with an elapsed time.
    enum class RecordingState { idle, recording, paused, finalizing };
    static std::optional<RecordingOverlay> overlayFor(
        RecordingState state, const std::optional<QString>& elapsedText);

    static constexpr QStringView placeholder = u"…";

private:
    std::optional<Surface> m_surface;
    std::optional<StatsTilePresentationKey> m_lastKey;
};

} // namespace quorvel

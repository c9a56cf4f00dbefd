#pragma once

#include "core/settings/StatsTileDensity.h"
#include "core/status/StatsSegment.h"
#include "core/status/StatsTileRenderer.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Everything the tray tile's picture depends on. It holds the labels rather than the numbers, so
// a sample that reads the same as the last one draws nothing.
struct StatsTilePresentationKey {
    QList<StatsSegment> segments; // none in the minimal density, which shows no values
    bool showsPlaceholder = true; // no segment and no recording: "…"
    StatsTileDensity density = StatsTileDensity::full;
    std::optional<RecordingOverlay> recordingOverlay;
    QString paletteName; // the tray's colours, as far as they change the drawing
    double barHeight = 22;
    double backingScale = 1;

    friend bool operator==(const StatsTilePresentationKey&, const StatsTilePresentationKey&) = default;
};

} // namespace quorvel

/*
 * Ties the two encoder settings to their stored texts; a setting that was never stored, or holds a
 * text outside the table, reads as highQuality although smallerFile is listed first.
 */
#pragma once

#include "core/settings/StoredChoice.h"

#include <array>

namespace quorvel {

// The encoder setting of a screen recording.
enum class RecordingQualityTier { smallerFile, highQuality };

template <> struct EnumCases<RecordingQualityTier> {
    static constexpr std::array<EnumCase<RecordingQualityTier>, 2> cases { {
        { RecordingQualityTier::smallerFile, "smallerFile" },
        { RecordingQualityTier::highQuality, "highQuality" },
    } };
};

template <> struct ChoiceFallback<RecordingQualityTier> {
    static constexpr RecordingQualityTier value = RecordingQualityTier::highQuality;
};

} // namespace quorvel

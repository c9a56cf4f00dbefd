/*
 * Ties the two recording file types to their stored texts, with mp4 as the reading of a text that
 * is absent or matches neither.
 */
#pragma once

#include "core/settings/StoredChoice.h"

#include <array>

namespace quorvel {

// The file type of a finished screen recording.
enum class RecordingOutputFormat { mp4, gif };

template <> struct EnumCases<RecordingOutputFormat> {
    static constexpr std::array<EnumCase<RecordingOutputFormat>, 2> cases { {
        { RecordingOutputFormat::mp4, "mp4" },
        { RecordingOutputFormat::gif, "gif" },
    } };
};

template <> struct ChoiceFallback<RecordingOutputFormat> {
    static constexpr RecordingOutputFormat value = RecordingOutputFormat::mp4;
};

} // namespace quorvel

#pragma once

#include "core/recording/RecordingState.h"
#include "core/recording/RecordingTransitionError.h"

#include <optional>

namespace quorvel {

// The authority on whether a recording runs: idle → recording → stopping → idle. A refused
// transition reports its error and changes nothing.
class RecordingSession {
public:
    const RecordingState& state() const { return m_state; }
    bool isRecording() const { return m_state.phase == RecordingState::Phase::recording; }

    std::optional<RecordingTransitionError> start(const RecordingTarget& target, const QDateTime& at);
    std::optional<RecordingTransitionError> beginStopping();
    void finish() { m_state = RecordingState::idle(); }

    // Seconds since the start, paused time included and not clamped; absent unless recording.
    std::optional<double> elapsed(const QDateTime& asOf) const;

    friend bool operator==(const RecordingSession&, const RecordingSession&) = default;

private:
    RecordingState m_state;
};

} // namespace quorvel

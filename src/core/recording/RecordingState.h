#pragma once

#include "core/recording/RecordingTarget.h"

#include <QDateTime>

namespace quorvel {

// One recording's lifecycle. Only `recording` carries its start and target; pausing is no state
// of its own, so the start stays put while paused.
struct RecordingState {
    enum class Phase { recording, idle, stopping };

    Phase phase = Phase::idle;
    QDateTime startedAt;
    RecordingTarget target;

    static RecordingState idle() { return {}; }
    static RecordingState stopping() { return { Phase::stopping, {}, {} }; }
    static RecordingState recording(const QDateTime& startedAt, const RecordingTarget& target)
    {
        return { Phase::recording, startedAt, target };
    }

    friend bool operator==(const RecordingState&, const RecordingState&) = default;
};

} // namespace quorvel

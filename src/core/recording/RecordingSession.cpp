/*
 * Guards the recording's phases by checking the current one before each replacement of the whole
 * state, so start time and target vanish once stopping begins.
 */
#include "core/recording/RecordingSession.h"

namespace quorvel {

std::optional<RecordingTransitionError> RecordingSession::start(
    const RecordingTarget& target, const QDateTime& at)
{
    if (m_state.phase != RecordingState::Phase::idle)
        return RecordingTransitionError::alreadyRecording;
    m_state = RecordingState::recording(at, target);
    return std::nullopt;
}

std::optional<RecordingTransitionError> RecordingSession::beginStopping()
{
    // A second stop is refused as well, because the phase is already stopping; only one caller
    // gets to finish a recording.
    if (!isRecording())
        return RecordingTransitionError::notRecording;
    m_state = RecordingState::stopping();
    return std::nullopt;
}

std::optional<double> RecordingSession::elapsed(const QDateTime& asOf) const
{
    if (!isRecording())
        return std::nullopt;
    return static_cast<double>(m_state.startedAt.msecsTo(asOf)) / 1000.0;
}

} // namespace quorvel

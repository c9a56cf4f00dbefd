/*
 * Asks for the current state at each call, invokes the one matching action and passes its error
 * text, if there is one, to setStatus.
 */
#include "core/recording/ScreenRecordingActionRouter.h"

#include "core/l10n/L10n.h"

namespace quorvel {

namespace {

void report(const std::function<void(const QString&)>& setStatus, const std::optional<QString>& error)
{
    // Success stays silent here; only an error reaches the status.
    if (error && setStatus)
        setStatus(*error);
}

} // namespace

void ScreenRecordingActionRouter::stopActiveRecording() const
{
    // Without a state callback the recorder counts as idle, so stop() is not called. A recording
    // being finalized gets the same "none in progress" answer.
    const ScreenRecordingState current = state ? state() : ScreenRecordingState::idle;
    if (current == ScreenRecordingState::recording || current == ScreenRecordingState::paused)
        report(setStatus, stop());
    else
        report(setStatus, L10n::tr(L10nKey::recordingNoneInProgress));
}

void ScreenRecordingActionRouter::togglePause() const
{
    const ScreenRecordingState current = state ? state() : ScreenRecordingState::idle;
    if (current == ScreenRecordingState::recording)
        report(setStatus, pause());
    else if (current == ScreenRecordingState::paused)
        report(setStatus, resume());
    else
        report(setStatus, L10n::tr(L10nKey::recordingNoneInProgress));
}

} // namespace quorvel

// Screen capture and recording: the recent-capture store, the transient snapshot cache and
// monitor, and the recorder the quit gate waits for. They plug in at these steps.
#include "environment/AppEnvironment.h"

namespace quorvel {

void AppEnvironment::wireCaptureServices() { }

void AppEnvironment::syncTransientCaptureMonitor() { }

AppTerminationGate::RecordingPhase AppEnvironment::recordingPhase() const
{
    return AppTerminationGate::RecordingPhase::idle;
}

void AppEnvironment::stopActiveRecording() { }

} // namespace quorvel

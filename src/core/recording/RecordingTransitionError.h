#pragma once

namespace quorvel {

// A transition the session does not allow; the state stays as it was.
enum class RecordingTransitionError { alreadyRecording, notRecording };

} // namespace quorvel

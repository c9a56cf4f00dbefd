#pragma once

namespace quorvel {

// The recorder's published state; `finalizing` lasts until the file is complete.
enum class ScreenRecordingState { idle, recording, paused, finalizing };

} // namespace quorvel

#pragma once

namespace quorvel {

// Where a recording's sound comes from: what the desktop plays and the microphone.
enum class RecordingSoundSource { systemAudio = 0, microphone = 1 };

} // namespace quorvel

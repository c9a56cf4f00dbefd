#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// What a finished recording left: its frames and, when it ended badly, libav's or the system's text.
struct ScreenRecorderOutcome {
    long long framesWritten = 0;
    // Frames that came while the encoder was still busy with earlier ones.
    long long framesDropped = 0;
    std::optional<QString> error;
};

} // namespace quorvel

#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// What a start gave: the file being written, or why nothing is.
struct ScreenRecorderStart {
    // The recorder's own error text when nothing was started.
    std::optional<QString> error;
    // The file actually created; a taken name moves on to the next numbered one.
    QString outputPath;
    // Sound was asked for but no sound server answered: the picture is recorded alone.
    bool audioUnavailable = false;
    // The microphone was asked for but could not be opened: the desktop's sound is recorded alone.
    bool microphoneUnavailable = false;
};

} // namespace quorvel

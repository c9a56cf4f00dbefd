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
};

} // namespace quorvel

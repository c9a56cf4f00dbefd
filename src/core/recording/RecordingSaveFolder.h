#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Where a finished recording is written: the folder the user chose when it is one, else the
// Desktop, else the user's videos folder, else home. Never a folder other users share: a
// recording shows whatever was on screen.
namespace RecordingSaveFolder {
// The folder a recording goes to while none is chosen (or the chosen one is gone).
enum class DefaultPlace { desktop, videos, home };
DefaultPlace defaultPlace(const QString& desktop, const QString& videos);
// `chosen` may start with "~", meaning `home`.
QString choose(
    const std::optional<QString>& chosen, const QString& desktop, const QString& videos, const QString& home);
// The system's error number when no file can be made in `folder`, nothing when one can. Its mode
// alone does not tell: a read-only mount stops root too.
std::optional<int> creationError(const QString& folder);
} // namespace RecordingSaveFolder

} // namespace quorvel

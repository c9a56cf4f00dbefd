#pragma once

#include <QString>

namespace quorvel {

// libav's own text for an error code, so a failure says what went wrong.
QString ffmpegErrorText(int code);

} // namespace quorvel

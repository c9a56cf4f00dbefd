/*
 * Formats a libav error code in a local buffer and returns it as a QString.
 */
#include "platform/media/FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace quorvel {

QString ffmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace quorvel

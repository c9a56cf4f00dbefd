/*
 * Does the arithmetic for a GIF's frame count, size and frame delay; the functions keep no state
 * and can be called in any order.
 */
#include "core/recording/GifFramePlan.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

std::optional<int> GifFramePlan::frameCount(double seconds, int framesPerSecond)
{
    if (framesPerSecond < 1 || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    // A product a hair above a whole number (10.0 × 12 in binary) is still that number.
    const double frames = seconds * framesPerSecond;
    const double whole = std::round(frames);
    // 2.5 s at 25 fps is 62.5 frames and becomes 63, so the movie's tail keeps a frame.
    const double count = std::fabs(frames - whole) < 1e-9 ? whole : std::ceil(frames);
    return std::max(1, static_cast<int>(count));
}

std::optional<GifFramePlan::Size> GifFramePlan::scaledSize(Size frame, double maxWidth)
{
    // Written as a negation so that a NaN width is refused too.
    if (frame.width < 1 || frame.height < 1 || !(maxWidth > 0))
        return std::nullopt;
    if (maxWidth >= frame.width)
        return frame;
    // One scale serves both sides: 1920×1080 at a maximum of 640 gives 640×360.
    const double scale = maxWidth / frame.width;
    const auto scaled
        = [scale](int length) { return std::max(1, static_cast<int>(std::lround(scale * length))); };
    return Size { scaled(frame.width), scaled(frame.height) };
}

int GifFramePlan::delayCentiseconds(int framesPerSecond)
{
    // At 12 fps, 8.33 rounds to 8.
    return static_cast<int>(std::lround(100.0 / std::max(1, framesPerSecond)));
}

} // namespace quorvel

#pragma once

#include <optional>

namespace quorvel {

// How a movie becomes a looping GIF: frames sampled at i ÷ fps for the movie's length rounded
// up to a whole frame, each shown for 1 ÷ fps, never enlarged, scaled down to the maximum width.
class GifFramePlan {
public:
    struct Size {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    // At least 1; nothing for a duration that is not finite and positive, or fps below 1.
    static std::optional<int> frameCount(double seconds, int framesPerSecond);
    // Nothing for a frame below 1 pixel either way or a maximum width not above 0.
    static std::optional<Size> scaledSize(Size frame, double maxWidth);
    // GIF delays count hundredths of a second.
    static int delayCentiseconds(int framesPerSecond);
};

} // namespace quorvel

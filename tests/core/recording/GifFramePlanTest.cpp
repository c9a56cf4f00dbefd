#include "core/recording/GifFramePlan.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;
using Size = GifFramePlan::Size;

TEST(GifFramePlan, FrameCountIsTheLengthRoundedUpToAWholeFrame)
{
    struct Case {
        double seconds;
        int fps;
        std::optional<int> frames;
    };
    const Case cases[] = {
        { 10.0, 12, 120 },
        { 10.01, 12, 121 },
        { 0.05, 12, 1 },
        { 1e-9, 12, 1 },
        { 3.0, 30, 90 },
        { 0, 12, std::nullopt },
        { -1, 12, std::nullopt },
        { std::numeric_limits<double>::infinity(), 12, std::nullopt },
        { std::numeric_limits<double>::quiet_NaN(), 12, std::nullopt },
        { 10, 0, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GifFramePlan::frameCount(c.seconds, c.fps), c.frames) << c.seconds << " s at " << c.fps;
}

TEST(GifFramePlan, FramesAreScaledDownToTheMaximumWidthAndNeverUp)
{
    struct Case {
        Size frame;
        double maxWidth;
        std::optional<Size> scaled;
    };
    const Case cases[] = {
        { { 1512, 982 }, 800, Size { 800, 520 } },
        { { 4000, 2 }, 800, Size { 800, 1 } },
        { { 640, 400 }, 800, Size { 640, 400 } },
        { { 800, 600 }, 800, Size { 800, 600 } },
        { { 0, 10 }, 800, std::nullopt },
        { { 10, 10 }, 0, std::nullopt },
        { { 10, 10 }, std::numeric_limits<double>::quiet_NaN(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GifFramePlan::scaledSize(c.frame, c.maxWidth), c.scaled)
            << c.frame.width << "x" << c.frame.height;
}

TEST(GifFramePlan, DelayInHundredths)
{
    EXPECT_EQ(GifFramePlan::delayCentiseconds(12), 8);
    EXPECT_EQ(GifFramePlan::delayCentiseconds(30), 3);
    EXPECT_EQ(GifFramePlan::delayCentiseconds(0), 100);
}

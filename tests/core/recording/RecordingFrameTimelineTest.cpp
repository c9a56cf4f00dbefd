/*
 * Checks how RecordingFrameTimeline turns capture times into frame numbers and places sound on the
 * same clock. The first frame fixes the clock at zero; later ones round to a slot, move on by one
 * if it is taken, or are dropped. A pause stops the numbering, and the first frame after the
 * resume carries on with the next number, so the output has no gap.
 */
#include "core/recording/RecordingFrameTimeline.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

constexpr std::int64_t ms = 1'000'000;

// Feeds capture times (ms; -1 pauses, -2 resumes) and collects the frame numbers (-1 = dropped).
std::vector<std::int64_t> run(int fps, const std::vector<std::int64_t>& times)
{
    RecordingFrameTimeline timeline(fps);
    std::vector<std::int64_t> numbers;
    for (std::int64_t t : times) {
        if (t == -1)
            timeline.pause();
        else if (t == -2)
            timeline.resume();
        else
            numbers.push_back(timeline.frameNumber(t * ms).value_or(-1));
    }
    return numbers;
}

} // namespace

TEST(RecordingFrameTimeline, NumbersFramesByTheirCaptureTime)
{
    struct Case {
        const char* what;
        int fps;
        std::vector<std::int64_t> times;
        std::vector<std::int64_t> numbers;
    };
    // At 10 fps a slot is 100 ms. 240 rounds to slot 2, which 160 holds, so it moves to 3; 120
    // rounds to 1 while 3 is the next free slot, two ahead, so it is dropped.
    const std::vector<Case> cases = {
        { "steady, starting late", 10, { 5000, 5100, 5200 }, { 0, 1, 2 } },
        { "jitter rounds to the nearest slot", 10, { 0, 140, 190, 310 }, { 0, 1, 2, 3 } },
        { "a late grab skips a slot", 10, { 0, 100, 300 }, { 0, 1, 3 } },
        { "jitter onto a taken slot moves to the next", 10, { 0, 160, 240, 300, 400 }, { 0, 2, 3, 4, 5 } },
        { "a grab more than a frame early is dropped", 10, { 0, 100, 110, 120, 200 }, { 0, 1, 2, -1, 3 } },
        { "a pause leaves no gap", 10, { 0, 100, -1, 200, 5000, -2, 9000, 9100 }, { 0, 1, -1, -1, 2, 3 } },
        { "resume without pause keeps time", 30, { 0, -2, 1000 }, { 0, 30 } },
        { "repeated pauses stay gapless", 10,
            { 0, -1, -2, 1000, -1, -2, 2000, -1, -2, 3000, -1, -2, 4000, -1, -2, 5000 },
            { 0, 1, 2, 3, 4, 5 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.fps, c.times), c.numbers) << c.what;
}

TEST(RecordingFrameTimeline, SoundFollowsTheFramesClockAcrossPauses)
{
    RecordingFrameTimeline timeline(10);
    EXPECT_EQ(timeline.outputNanoseconds(0), std::nullopt);
    // The call is made for its effect: 5000 ms becomes output time 0, so sound at 5050 ms lands at
    // 50 ms.
    timeline.frameNumber(5000 * ms);
    EXPECT_EQ(timeline.outputNanoseconds(5050 * ms), 50 * ms);
    timeline.frameNumber(5100 * ms);
    timeline.pause();
    EXPECT_EQ(timeline.outputNanoseconds(5150 * ms), std::nullopt);
    timeline.resume();
    // Until the first frame after the resume the clock is not fixed yet.
    EXPECT_EQ(timeline.outputNanoseconds(9000 * ms), std::nullopt);
    timeline.frameNumber(9000 * ms);
    // That frame is frame 2: sound continues right after the last frame before the pause.
    EXPECT_EQ(timeline.outputNanoseconds(9000 * ms), 200 * ms);
    EXPECT_EQ(timeline.outputNanoseconds(9030 * ms), 230 * ms);
}

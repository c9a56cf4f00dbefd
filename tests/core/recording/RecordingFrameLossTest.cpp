/*
 * Replays strings of slots through RecordingFrameLoss and checks the total lost and the one
 * captured slot, if there is one, at which it tells.
 */
#include "core/recording/RecordingFrameLoss.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

TEST(RecordingFrameLoss, CountsEmptySlotsAndTellsOnceWhenASecondLosesEnough)
{
    struct Case {
        const char* what;
        int fps;
        // One character a slot: 'x' written, '.' captured and dropped, '-' never captured.
        const char* pattern;
        std::int64_t lost;
        // The slot of the frame that tells, or -1.
        std::int64_t tellsAt;
    };
    // Seconds are counted from slot 0: at 10 fps slots 9 and 10 fall in different ones, so their
    // two losses stay apart, while slots 2 and 3 share one and tell at 3.
    const std::vector<Case> cases = {
        { "every slot filled", 10, "xxxxxxxxxxxxxxxxxxxx", 0, -1 },
        { "one slot a second now and then", 10, "xxxx.xxxxxxxxxx-xxxxxxxxxx.xxx", 3, -1 },
        { "a late grabber leaves slots never captured", 10, "xx-x-xxxxx", 2, 5 },
        { "a stalled encoder is told while it stalls", 10, "xx........", 8, 3 },
        { "lost slots of different seconds do not add up", 10, "xxxxxxxxx..xxxxxxxxx", 2, -1 },
        { "told only once", 10, "x..x..x", 4, 2 },
        { "two of thirty are not enough", 30, "xxx.xxx.xxxxxxxxxxxxxxxxxxxxxx", 2, -1 },
        { "three of thirty are", 30, "xxx.xxx.xxx.xxxxxxxxxxxxxxxxxx", 3, 11 },
    };
    for (const Case& c : cases) {
        RecordingFrameLoss loss(c.fps);
        std::vector<std::int64_t> told;
        for (std::int64_t slot = 0; c.pattern[slot] != '\0'; ++slot) {
            // A slot of '-' makes no call, so its loss shows first in the jump to the next number:
            // in xx-x-xxxxx slot 5 tells for slots 2 and 4.
            if (c.pattern[slot] != '-' && loss.captured(slot, c.pattern[slot] == 'x'))
                told.push_back(slot);
        }
        EXPECT_EQ(loss.lost(), c.lost) << c.what;
        EXPECT_EQ(told, c.tellsAt < 0 ? std::vector<std::int64_t> {} : std::vector { c.tellsAt }) << c.what;
    }
}

#include "core/recording/RecordingAudioMix.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

// `frames` stereo frames of one value.
std::vector<float> tone(std::int64_t frames, float value)
{
    return std::vector<float>(static_cast<std::size_t>(frames) * RecordingAudioMix::channels, value);
}

// The left channel of a chunk, one value per frame.
std::vector<float> left(const RecordingAudioMix::Chunk& chunk)
{
    std::vector<float> values;
    for (std::size_t i = 0; i < chunk.samples.size(); i += RecordingAudioMix::channels)
        values.push_back(chunk.samples[i]);
    return values;
}

} // namespace

TEST(RecordingAudioMix, OneSourceIsHandedOnContinuouslyGapsSilencedOverlapsDropped)
{
    struct Case {
        const char* name;
        std::int64_t secondStart; // the first buffer covers frames 0 to 3
        std::vector<float> handed; // left channel of everything handed on
    };
    const Case cases[] = {
        { "seamless", 4, { 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f } },
        { "gap of two", 6, { 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0.25f, 0.25f } },
        { "overlap of one", 3, { 0.5f, 0.5f, 0.5f, 0.5f, 0.25f } },
        { "wholly old", 1, { 0.5f, 0.5f, 0.5f, 0.5f } },
    };
    for (const Case& c : cases) {
        RecordingAudioMix mix(1, 0);
        std::vector<float> handed;
        const auto collect = [&](const std::optional<RecordingAudioMix::Chunk>& chunk) {
            if (!chunk)
                return;
            EXPECT_EQ(chunk->startFrame, static_cast<std::int64_t>(handed.size())) << c.name;
            for (float value : left(*chunk))
                handed.push_back(value);
        };
        mix.add(0, 0, tone(4, 0.5f).data(), 4);
        collect(mix.take());
        mix.add(0, c.secondStart, tone(2, 0.25f).data(), 2);
        collect(mix.take());
        EXPECT_EQ(handed, c.handed) << c.name;
    }
}

TEST(RecordingAudioMix, AudioBeforeTheMovieIsDroppedAndALateStartIsPaddedFromZero)
{
    RecordingAudioMix early(1, 0);
    early.add(0, -3, tone(5, 1).data(), 5);
    const auto chunk = early.take();
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->startFrame, 0);
    EXPECT_EQ(left(*chunk), (std::vector<float> { 1, 1 }));

    // The track starts with the movie, so both start at the same time.
    RecordingAudioMix late(1, 0);
    late.add(0, 2, tone(1, 1).data(), 1);
    EXPECT_EQ(left(*late.take()), (std::vector<float> { 0, 0, 1 }));
}

TEST(RecordingAudioMix, TwoSourcesAreSummedAndTheLeaderWaitsForTheOtherUpToItsLimit)
{
    RecordingAudioMix mix(2, 4);
    mix.add(0, 0, tone(6, 0.25f).data(), 6);
    // The microphone has not delivered: nothing before the leader is 4 frames ahead of it.
    const auto first = mix.take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frames(), 2);
    mix.add(1, 0, tone(6, 0.5f).data(), 6);
    const auto second = mix.take();
    ASSERT_TRUE(second);
    // Frames 0 and 1 went on without the microphone; from 2 on both are heard.
    EXPECT_EQ(left(*second), (std::vector<float> { 0.75f, 0.75f, 0.75f, 0.75f }));
    // Sums stay within full scale.
    mix.add(0, 6, tone(1, 0.9f).data(), 1);
    mix.add(1, 6, tone(1, 0.9f).data(), 1);
    EXPECT_EQ(left(*mix.take()), (std::vector<float> { 1.0f }));
}

TEST(RecordingAudioMix, AGoneSourceIsNotWaitedForAndFlushHandsOnTheRest)
{
    RecordingAudioMix mix(2, 1000);
    mix.add(0, 0, tone(3, 1).data(), 3);
    EXPECT_FALSE(mix.take());
    mix.setActive(1, false);
    EXPECT_EQ(mix.take()->frames(), 3);
    mix.setActive(1, true);
    mix.add(0, 3, tone(2, 1).data(), 2);
    EXPECT_FALSE(mix.take());
    EXPECT_EQ(mix.flush()->frames(), 2);
    EXPECT_EQ(mix.handedOn(), 5);
    EXPECT_FALSE(mix.flush());
}

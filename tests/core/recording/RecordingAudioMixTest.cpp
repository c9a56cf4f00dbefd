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
        collect(mix.take(4));
        mix.add(0, c.secondStart, tone(2, 0.25f).data(), 2);
        collect(mix.take(mix.reached(0)));
        EXPECT_EQ(handed, c.handed) << c.name;
    }
}

TEST(RecordingAudioMix, AudioBeforeTheMovieIsDroppedAndALateStartIsPaddedFromZero)
{
    RecordingAudioMix early(1, 0);
    early.add(0, -3, tone(5, 1).data(), 5);
    const auto chunk = early.take(2);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->startFrame, 0);
    EXPECT_EQ(left(*chunk), (std::vector<float> { 1, 1 }));

    // The track starts with the movie, so both start at the same time.
    RecordingAudioMix late(1, 0);
    late.add(0, 2, tone(1, 1).data(), 1);
    EXPECT_EQ(left(*late.take(3)), (std::vector<float> { 0, 0, 1 }));
}

TEST(RecordingAudioMix, TwoSourcesAreSummedAndALateOneIsWaitedForUpToItsLimit)
{
    RecordingAudioMix mix(2, 4);
    mix.add(0, 0, tone(6, 0.25f).data(), 6);
    // The microphone has not delivered: nothing goes on before it lags 4 frames behind the present.
    const auto first = mix.take(6);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frames(), 2);
    EXPECT_EQ(mix.missing(0), 0);
    EXPECT_EQ(mix.missing(1), 2);
    mix.add(1, 0, tone(6, 0.5f).data(), 6);
    EXPECT_EQ(mix.missing(1), 0);
    const auto second = mix.take(6);
    ASSERT_TRUE(second);
    // Frames 0 and 1 went on without the microphone; from 2 on both are heard.
    EXPECT_EQ(left(*second), (std::vector<float> { 0.75f, 0.75f, 0.75f, 0.75f }));
    // Sums stay within full scale.
    mix.add(0, 6, tone(1, 0.9f).data(), 1);
    mix.add(1, 6, tone(1, 0.9f).data(), 1);
    EXPECT_EQ(left(*mix.take(7)), (std::vector<float> { 1.0f }));
}

TEST(RecordingAudioMix, ALargeBlockWaitsForThePresentAndASourceNeverOverlapsItself)
{
    // A source delivering far ahead of the present is handed on as the present reaches it.
    RecordingAudioMix ahead(1, 2);
    ahead.add(0, 0, tone(10, 0.5f).data(), 10);
    EXPECT_EQ(ahead.take(4)->frames(), 4);
    EXPECT_EQ(ahead.take(10)->frames(), 6);

    // A source that re-stamps its clock backwards keeps what it covered first.
    RecordingAudioMix restamped(1, 0);
    restamped.add(0, 0, tone(4, 0.5f).data(), 4);
    restamped.add(0, 2, tone(4, 0.25f).data(), 4);
    EXPECT_EQ(left(*restamped.take(6)), (std::vector<float> { 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f }));
}

TEST(RecordingAudioMix, AGoneSourceIsNotWaitedForAndFlushEndsWithThePicture)
{
    RecordingAudioMix mix(2, 1000);
    mix.add(0, 0, tone(3, 1).data(), 3);
    EXPECT_FALSE(mix.take(3));
    mix.setActive(1, false);
    EXPECT_EQ(mix.take(3)->frames(), 3);
    mix.setActive(1, true);
    mix.add(0, 3, tone(2, 1).data(), 2);
    EXPECT_FALSE(mix.take(5));
    // The picture ends before the sound: what lies beyond it is dropped.
    EXPECT_EQ(left(*mix.flush(4)), (std::vector<float> { 1 }));
    EXPECT_EQ(mix.handedOn(), 4);
    EXPECT_FALSE(mix.flush(4));
    // It ends after the sound: silence up to its end.
    EXPECT_EQ(left(*mix.flush(6)), (std::vector<float> { 0, 0 }));
}

TEST(RecordingAudioMix, SoundStampedBeforeWhatWasHandedOnCountsAsMissing)
{
    RecordingAudioMix mix(2, 0);
    // The microphone delivers all along, but every block is stamped ten frames in the past.
    for (std::int64_t present = 2; present <= 20; present += 2) {
        mix.add(0, present - 2, tone(2, 0.25f).data(), 2);
        mix.add(1, present - 12, tone(2, 0.5f).data(), 2);
        mix.take(present);
    }
    EXPECT_EQ(mix.handedOn(), 20);
    EXPECT_EQ(mix.missing(0), 0);
    EXPECT_EQ(mix.missing(1), 10);
    // A source that went away misses nothing.
    mix.setActive(1, false);
    EXPECT_EQ(mix.missing(1), 0);
}

/*
 * Checks the arithmetic behind a scrolling network waveform in two halves. Pure functions turn a
 * byte rate into a height, smooth a series, flatten it into a finer polyline and fade it with age.
 * The history takes such heights with a time in seconds, keeps the latest as pending and moves it
 * into a slot when a tick reports that a second has passed. Time is a plain argument, so the tests
 * step through seconds without waiting.
 */
#include "core/status/NetworkWaveformHistory.h"
#include "core/status/PanelDataFooterWaveformMotion.h"

#include <gtest/gtest.h>

using namespace quorvel;
namespace Motion = PanelDataFooterWaveformMotion;

TEST(PanelDataFooterWaveformMotion, RatesMapLogarithmicallyBetweenOneKibAndFourMib)
{
    // The fraction is log2(bytes / 1024) / 12, because 4 MiB is 2^12 KiB: 65536 bytes are 64 KiB,
    // so 6 / 12 = 0.5. Zero and negative rates are held at 0, and 100 MiB is held at 1.
    const struct {
        double bytes;
        double fraction;
    } cases[] = {
        { 0, 0 },
        { 1024, 0 },
        { 2048, 1.0 / 12 },
        { 65536, 0.5 },
        { 4194304, 1 },
        { 100.0 * 1048576, 1 },
        { -5, 0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Motion::throughputFraction(c.bytes), c.fraction) << c.bytes;
}

TEST(PanelDataFooterWaveformMotion, SmoothingRunsForwardThenBackward)
{
    const QList<double> smoothed = Motion::smoothedForDisplay({ 0, 1, 0 }, 0.4);
    ASSERT_EQ(smoothed.size(), 3);
    // The forward pass gives 0, 0.4, 0.24. The backward pass keeps the last value, then mixes 0.4
    // * 0.4 + 0.6 * 0.24 = 0.304 and 0.4 * 0 + 0.6 * 0.304 = 0.1824. A single pass would leave the
    // first value at 0.
    const double expected[] = { 0.1824, 0.304, 0.24 };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(smoothed[i], expected[i], 1e-12) << i;
    // Two values come back unsmoothed, and an empty list stays empty.
    EXPECT_EQ(Motion::smoothedForDisplay({ 3, 7 }, 0.4), (QList<double> { 3, 7 }));
    EXPECT_TRUE(Motion::smoothedForDisplay({}, 0.4).isEmpty());
}

TEST(PanelDataFooterWaveformMotion, FlatteningSubdividesEachSegmentIntoFourAndKeepsTheEnds)
{
    const QList<WaveformPoint> two { { 0, 1 }, { 5.5, 9.5 } };
    EXPECT_EQ(Motion::flattenedWaveform(two), two);

    const QList<WaveformPoint> three { { 0, 1 }, { 5.5, 9.5 }, { 11, 1 } };
    const QList<WaveformPoint> flat = Motion::flattenedWaveform(three);
    // Two segments of four steps plus the closing end point make 2 * 4 + 1 = 9, which puts the
    // shared middle point at index 4.
    ASSERT_EQ(flat.size(), 9);
    EXPECT_EQ(flat.first(), three.first());
    EXPECT_EQ(flat[4], three[1]);
    EXPECT_EQ(flat.last(), three.last());
    // The first segment repeats its start as the point before it, so it eases out of it.
    EXPECT_DOUBLE_EQ(flat[2].x, 2.40625);
    for (const WaveformPoint& point : flat)
        EXPECT_GE(point.amp, 0);

    // A sharp drop overshoots below the baseline in the spline; it is held at zero.
    const QList<WaveformPoint> drop { { 0, 9.5 }, { 5.5, 9.5 }, { 11, 0 }, { 16.5, 0 } };
    // The dip comes after the drop: between 11 and 16.5 both ends are 0, but the earlier 9.5 still
    // pulls the curve under them.
    for (const WaveformPoint& point : Motion::flattenedWaveform(drop))
        EXPECT_GE(point.amp, 0);
}

TEST(PanelDataFooterWaveformMotion, RecencyFadesOverFourSlotsFromTheRightEdge)
{
    const double edge = 129.5;
    EXPECT_DOUBLE_EQ(Motion::recency(edge, edge + 2, edge, 5.5), 1);
    // Four slots of 5.5 span 22 units, so 11 units behind the edge is half faded; anything beyond
    // 22 stays at 0.
    EXPECT_DOUBLE_EQ(Motion::recency(edge - 11, edge - 11, edge, 5.5), 0.5);
    EXPECT_DOUBLE_EQ(Motion::recency(edge - 22, edge - 22, edge, 5.5), 0);
    EXPECT_DOUBLE_EQ(Motion::recency(0, 0, edge, 5.5), 0);
    EXPECT_EQ(Motion::gradientLevel(0), 0);
    EXPECT_EQ(Motion::gradientLevel(0.5625), 5); // 4.5 rounds away from zero
    EXPECT_EQ(Motion::gradientLevel(1), 8);
    // Levels run from 0 to 8, and a recency above 1 is clamped to the top one.
    EXPECT_EQ(Motion::gradientLevel(3), 8);
}

TEST(NetworkWaveformHistory, UnderReducedMotionEverySampleIsASlotAtOnce)
{
    NetworkWaveformHistory history;
    history.intake(0.5, 0.25, true, 10);
    history.intake(0.75, 0, true, 10.2);
    EXPECT_EQ(history.downHistory(), (QList<double> { 0.5, 0.75 }));
    EXPECT_EQ(history.upHistory(), (QList<double> { 0.25, 0 }));
    EXPECT_TRUE(history.pendingDownFractions().isEmpty());
    EXPECT_EQ(history.scrollPhase(), 0);
    // Ten seconds pass without a new slot, because under reduced motion samples alone add slots.
    EXPECT_EQ(history.tick(20, true), 0);
    EXPECT_EQ(history.downHistory().size(), 2);
}

TEST(NetworkWaveformHistory, OneSlotIsCommittedPerElapsedSecondFromTheLatestSample)
{
    NetworkWaveformHistory history;
    history.intake(0.1, 0.1, false, 100);
    history.intake(0.3, 0.2, false, 100.4); // two samples within a second: the later one wins
    // The first sample sets the anchor and the second leaves it alone; otherwise the tick at 101
    // would find only 0.6 seconds elapsed.
    EXPECT_EQ(history.scrollAnchoredAt(), 100);
    EXPECT_EQ(history.tick(100.5, false), 0);
    EXPECT_DOUBLE_EQ(history.scrollPhase(), 0.5);
    EXPECT_EQ(history.tick(101, false), 1);
    EXPECT_EQ(history.downHistory(), QList<double> { 0.3 });
    EXPECT_EQ(history.upHistory(), QList<double> { 0.2 });
    EXPECT_TRUE(history.pendingDownFractions().isEmpty());

    // A second without a sample commits an empty slot while the graph is still filling.
    EXPECT_EQ(history.tick(102, false), 1);
    EXPECT_EQ(history.downHistory(), (QList<double> { 0.3, 0 }));

    // After a pause the first tick catches up one slot per elapsed second.
    EXPECT_EQ(history.tick(105.25, false), 3);
    EXPECT_EQ(history.downHistory().size(), 5);
    EXPECT_DOUBLE_EQ(history.scrollPhase(), 0.25);
}

TEST(NetworkWaveformHistory, SamplesKeepTheirTimeOrderThroughEverySwitchOfReducedMotion)
{
    NetworkWaveformHistory history;
    history.intake(0.1, 0.6, false, 0);
    EXPECT_EQ(history.tick(0.5, false), 0); // half-way through the glide
    history.intake(0.2, 0.7, true, 1); // reduced motion switches on
    history.intake(0.3, 0.8, true, 2);
    // The 0.1 still pending from the animated phase is committed before 0.2; dropping it or adding
    // it later would lose or reorder a sample.
    EXPECT_EQ(history.downHistory(), (QList<double> { 0.1, 0.2, 0.3 }));
    EXPECT_TRUE(history.pendingDownFractions().isEmpty());

    // Motion returns: a second later the graph glides on with an empty slot, nothing older.
    EXPECT_EQ(history.tick(3, false), 1);
    // A single slot shows that the samples taken under reduced motion moved the anchor to 2; from
    // the old anchor at 0 this tick would have added three.
    EXPECT_EQ(history.downHistory(), (QList<double> { 0.1, 0.2, 0.3, 0 }));
    EXPECT_EQ(history.upHistory(), (QList<double> { 0.6, 0.7, 0.8, 0 }));
}

TEST(NetworkWaveformHistory, AFullGraphRepeatsItsLastSlotAndNeverGrows)
{
    NetworkWaveformHistory history;
    for (int i = 0; i < 30; ++i)
        history.commitSlot(i / 100.0, 0.5);
    ASSERT_EQ(history.downHistory().size(), NetworkWaveformHistory::slotCount);
    // Of the values 0.00 to 0.29 the oldest six have been pushed out, so 0.06 comes first and 24
    // slots remain.
    EXPECT_DOUBLE_EQ(history.downHistory().first(), 0.06);
    // With nothing pending, a full graph repeats 0.29 and 0.5 instead of dropping to the empty
    // slot that a filling graph gets.
    history.advanceNextScrollSlot();
    EXPECT_EQ(history.downHistory().size(), NetworkWaveformHistory::slotCount);
    EXPECT_DOUBLE_EQ(history.downHistory().last(), 0.29);
    EXPECT_DOUBLE_EQ(history.upHistory().last(), 0.5);

    history.clear();
    EXPECT_FALSE(history.hasContent());
    EXPECT_FALSE(history.scrollAnchoredAt());
    EXPECT_EQ(history.tick(7, false), 0); // the first tick only anchors
    EXPECT_EQ(history.scrollAnchoredAt(), 7);
}

/*
 * Checks the conversion between dates and seconds counted from the start of 2001 in UTC. It covers
 * exact round trips, rounding to milliseconds, numbers that are refused, and dates given in
 * another time zone.
 */
#include "core/foundation/ReferenceDateCodec.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvel;

namespace {

QDateTime utc(int year, int month, int day, int millisecondOfDay = 0)
{
    // Counts from midnight UTC, so 86'399'999 stands for the last millisecond of the day.
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).addMSecs(millisecondOfDay);
}

} // namespace

TEST(ReferenceDateCodec, SecondsAndDatesConvertBothWays)
{
    // The 2025 row is 9105 days of 86'400 seconds after the reference, plus 0.123 s. The one for
    // 1970 lies 11'323 days before it, hence the negative number.
    const struct {
        const char* name;
        double seconds;
        QDateTime date;
    } cases[] = {
        { "the reference instant", 0, utc(2001, 1, 1) },
        { "a fraction keeps its milliseconds", 1.5, utc(2001, 1, 1, 1500) },
        { "a real capture time", 786'672'000.123, utc(2025, 12, 6, 123) },
        { "before the reference", -978'307'200, utc(1970, 1, 1) },
        { "a millisecond before it", -0.001, utc(2000, 12, 31, 86'399'999) },
        { "far future at the limit", ReferenceDateCodec::largestSeconds,
            utc(2001, 1, 1).addMSecs(qint64(ReferenceDateCodec::largestSeconds) * 1000) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReferenceDateCodec::fromSeconds(c.seconds), c.date);
        // Written back bit for bit, so a file read and saved again does not change.
        EXPECT_EQ(ReferenceDateCodec::toSeconds(c.date), c.seconds);
    }
}

TEST(ReferenceDateCodec, FinerThanMillisecondsRoundsToTheNearest)
{
    const struct {
        double seconds;
        qint64 milliseconds;
    } cases[] = { { 0.0004, 0 }, { 0.0006, 1 }, { -0.0006, -1 }, { 2.9996, 3000 } };
    // 2.9996 s is 2999.6 ms and rounds up to 3000. Negative values round to the nearest as well:
    // -0.6 ms becomes -1, not 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ReferenceDateCodec::fromSeconds(c.seconds), utc(2001, 1, 1).addMSecs(c.milliseconds));
    }
}

TEST(ReferenceDateCodec, RefusesWhatIsNoDateAndWritesAnInvalidDateAsTheReference)
{
    // The first two lie just past the limit on either side; the limit itself is accepted in the
    // table above.
    const double refused[] = { ReferenceDateCodec::largestSeconds * 1.000001,
        -ReferenceDateCodec::largestSeconds * 1.000001, 1e300, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::nan("") };
    for (const double seconds : refused) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(ReferenceDateCodec::fromSeconds(seconds), std::nullopt);
    }
    // An invalid date gives the same 0 as the reference instant, so the number alone cannot tell
    // the two apart.
    EXPECT_EQ(ReferenceDateCodec::toSeconds(QDateTime()), 0);
}

TEST(ReferenceDateCodec, ADateInAnotherZoneCountsByItsInstant)
{
    // Shanghai is eight hours ahead of UTC, so 08:00:01 there is 00:00:01 UTC, one second after
    // the reference.
    const QDateTime shanghai(QDate(2001, 1, 1), QTime(8, 0, 1), QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(ReferenceDateCodec::toSeconds(shanghai), 1.0);
}

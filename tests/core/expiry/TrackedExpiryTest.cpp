/*
 * Checks the date rules behind the expiry list: rolling a repeating item forward, counting the
 * days left, ranking urgency, and summing up and ordering whole lists. Days are calendar days in
 * the zone of the ExpiryCalendar passed in, not spans of 24 hours. The list functions roll items
 * forward before they count or sort, so their results rest on the rolling checked first. The last
 * test compares the direct computation of a stepped day with a plain loop.
 */
#include "ExpiryTestSupport.h"
#include "core/expiry/ExpiryList.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

// One expiry rolled forward as of a day, with the day it should land on and the days then left,
// negative once it is past.
struct RollCase {
    const char* name;
    ExpiryCycle cycle;
    QDate expiry;
    QDate asOf;
    QDate rolledDay;
    qint64 daysRemaining;
};

} // namespace

TEST(TrackedExpiry, RollsForwardByCalendarStepsAndCountsWholeDays)
{
    const ExpiryCalendar calendar = berlin();
    // Each step starts from the day before it, so a lowered day stays lowered: 31 January goes to
    // 28 February and then 28 March, not 31 March, which is 13 days after 15 March. The last case
    // stops after 1200 monthly steps, exactly 100 years after 1900, and so stays expired.
    const RollCase cases[] = {
        { "due today is not moved", ExpiryCycle::monthly, { 2026, 3, 29 }, { 2026, 3, 29 }, { 2026, 3, 29 },
            0 },
        { "month end clamps and stays lowered", ExpiryCycle::monthly, { 2025, 1, 31 }, { 2025, 3, 15 },
            { 2025, 3, 28 }, 13 },
        { "leap day yearly", ExpiryCycle::yearly, { 2024, 2, 29 }, { 2024, 3, 1 }, { 2025, 2, 28 }, 364 },
        { "quarterly on its day", ExpiryCycle::quarterly, { 2026, 1, 10 }, { 2026, 4, 10 }, { 2026, 4, 10 },
            0 },
        { "quarterly a day later", ExpiryCycle::quarterly, { 2026, 1, 10 }, { 2026, 4, 11 }, { 2026, 7, 10 },
            90 },
        { "one-time stays past", ExpiryCycle::oneTime, { 2026, 1, 10 }, { 2026, 1, 15 }, { 2026, 1, 10 },
            -5 },
        { "half-yearly", ExpiryCycle::halfYearly, { 2025, 8, 31 }, { 2026, 3, 1 }, { 2026, 8, 28 }, 180 },
        { "beyond 1200 steps stays expired", ExpiryCycle::monthly, { 1900, 1, 5 }, { 2026, 12, 14 },
            { 2000, 1, 5 }, -9840 },
    };
    for (const RollCase& c : cases) {
        // The expiry keeps an evening time of day through every step; asOf is in the morning.
        const TrackedExpiry tracked
            = item(u"a"_qs, c.cycle, QDateTime(c.expiry, QTime(23, 30), calendar.timeZone()));
        // The clock times differ by 15 and a half hours, yet the result must be whole days: an
        // item due today has 0 days left.
        const QDateTime asOf(c.asOf, QTime(8, 0), calendar.timeZone());
        const TrackedExpiry rolled = tracked.rolledForward(asOf, calendar);
        EXPECT_EQ(calendar.day(rolled.expiryDate), c.rolledDay) << c.name;
        // Checked in the calendar's zone, because the UTC time of day shifts between winter and
        // summer.
        EXPECT_EQ(rolled.expiryDate.toTimeZone(calendar.timeZone()).time(), QTime(23, 30)) << c.name;
        EXPECT_EQ(rolled.daysRemaining(asOf, calendar), c.daysRemaining) << c.name;
        // Takes over nothing but the new date, so a change to another field during rolling makes
        // the comparison fail.
        TrackedExpiry expected = tracked;
        expected.expiryDate = rolled.expiryDate;
        EXPECT_EQ(rolled, expected) << c.name << ": only the date changes";
    }
}

TEST(TrackedExpiry, RollingForwardNeverLeavesTheStorableYears)
{
    const ExpiryCalendar calendar = berlin();
    const TrackedExpiry last = item(u"last"_qs, ExpiryCycle::yearly, berlinTime(9999, 6, 1));
    // The next yearly step would land in the year 10000, so the item comes back unchanged and
    // stays expired.
    EXPECT_EQ(last.rolledForward(berlinTime(9999, 7, 1), calendar), last);
    const TrackedExpiry monthly = item(u"monthly"_qs, ExpiryCycle::monthly, berlinTime(9999, 11, 30));
    // A step that stays within the year 9999 is still taken, from 30 November to 30 December.
    EXPECT_EQ(monthly.rolledForward(berlinTime(9999, 12, 5), calendar).expiryDate, berlinTime(9999, 12, 30));
    EXPECT_FALSE(calendar.at(QDate(10000, 1, 1), QTime(12, 0)));
    // Midnight of the last day in a zone east of UTC is still the year 9999 in UTC; west of it, not.
    EXPECT_TRUE(calendar.at(QDate(9999, 12, 31), QTime(23, 59)));
    // 23:30 at one hour behind UTC is 00:30 on 1 January 10000 in UTC, so there is no result.
    EXPECT_FALSE(ExpiryCalendar(QTimeZone(-3600)).at(QDate(9999, 12, 31), QTime(23, 30)));
}

TEST(TrackedExpiry, DaysAcrossDaylightSavingChangesAreWhole)
{
    const ExpiryCalendar calendar = berlin();
    // Europe/Berlin springs forward on 29 March 2026 and falls back on 25 October 2026.
    const TrackedExpiry spring = item(u"s"_qs, ExpiryCycle::oneTime, berlinTime(2026, 3, 30, 0, 30));
    // Just 23 hours and 31 minutes pass here, since an hour is skipped on the 29th, but the date
    // changes twice.
    EXPECT_EQ(spring.daysRemaining(berlinTime(2026, 3, 28, 23, 59), calendar), 2);
    const TrackedExpiry autumn = item(u"f"_qs, ExpiryCycle::oneTime, berlinTime(2026, 10, 26, 0, 0));
    // This day lasts 25 hours and must still count as one.
    EXPECT_EQ(autumn.daysRemaining(berlinTime(2026, 10, 25, 0, 0), calendar), 1);
    // The same instant is another day in another zone.
    const QDateTime lateUtc(QDate(2026, 6, 1), QTime(23, 30), QTimeZone::utc());
    const TrackedExpiry june2 = item(u"j"_qs, ExpiryCycle::oneTime, berlinTime(2026, 6, 2, 9));
    // 23:30 UTC on 1 June is already 01:30 on 2 June in Berlin, the day the item is due. In UTC it
    // is still 1 June, so the line below expects one day left.
    EXPECT_EQ(june2.daysRemaining(lateUtc, calendar), 0);
    EXPECT_EQ(june2.daysRemaining(lateUtc, ExpiryCalendar(QTimeZone::utc())), 1);
}

TEST(TrackedExpiry, UrgencyByDaysRemaining)
{
    // Holds both sides of each limit: expired below 0, critical from 0 to 7, soon from 8 to 30, ok
    // from 31.
    const std::pair<qint64, ExpiryUrgency> cases[] = {
        { -1, ExpiryUrgency::expired },
        { 0, ExpiryUrgency::critical },
        { 7, ExpiryUrgency::critical },
        { 8, ExpiryUrgency::soon },
        { 30, ExpiryUrgency::soon },
        { 31, ExpiryUrgency::ok },
    };
    for (const auto& [days, urgency] : cases)
        EXPECT_EQ(ExpiryUrgencies::from(days), urgency) << days;
    EXPECT_EQ(storedName(ExpiryUrgency::critical), u"critical"_qs);
}

TEST(ExpiryList, AttentionCountsRolledItemsMutedIncluded)
{
    const ExpiryCalendar calendar = berlin();
    const QDateTime asOf = berlinTime(2026, 12, 14, 10);
    TrackedExpiry muted = item(u"m"_qs, ExpiryCycle::oneTime, berlinTime(2026, 12, 21));
    muted.notificationsMuted = true;
    // With a limit of 7 days, "past-once" and "ancient" count as expired, the latter because its
    // steps run out in the year 2000. "rolled-soon" with 2 days and the muted item with exactly 7
    // count as upcoming. "rolled-far" with 30 days and "eight-days" fall outside.
    const QList<TrackedExpiry> items = {
        item(u"past-once"_qs, ExpiryCycle::oneTime, berlinTime(2026, 12, 1)),
        item(u"rolled-soon"_qs, ExpiryCycle::monthly, berlinTime(2026, 11, 16)), // rolls to 16 Dec
        item(u"rolled-far"_qs, ExpiryCycle::monthly, berlinTime(2026, 11, 13)), // rolls to 13 Jan
        item(u"eight-days"_qs, ExpiryCycle::oneTime, berlinTime(2026, 12, 22)),
        item(u"ancient"_qs, ExpiryCycle::monthly, berlinTime(1900, 1, 1)),
        muted, // 7 days away
    };
    const ExpiryAttentionSummary summary = ExpiryList::attentionSummary(items, asOf, 7, calendar);
    EXPECT_EQ(summary, ExpiryAttentionSummary(2, 2));
    EXPECT_EQ(ExpiryList::attentionCount(items, asOf, 7, calendar), 4);
    EXPECT_EQ(ExpiryList::attentionSummary({}, asOf, 7, calendar), ExpiryAttentionSummary(0, 0));

    // A negative count is raised to 0, so the total is 2 and not -1.
    const ExpiryAttentionSummary clamped(-3, 2);
    EXPECT_EQ(clamped.expiredCount, 0);
    EXPECT_EQ(clamped.totalCount(), 2);
}

TEST(ExpiryList, PreparedOrdersByDaysRemainingKeepingTies)
{
    const ExpiryCalendar calendar = berlin();
    const QDateTime asOf = berlinTime(2026, 12, 14);
    // The yearly and the monthly item both roll to 17 December, 3 days away, and the one-time item
    // is 5 days past. The tie keeps the order of the input, where "yearly" stands before
    // "monthly".
    const QList<TrackedExpiry> items = {
        item(u"yearly"_qs, ExpiryCycle::yearly, berlinTime(2025, 12, 17)),
        item(u"once"_qs, ExpiryCycle::oneTime, berlinTime(2026, 12, 9)),
        item(u"monthly"_qs, ExpiryCycle::monthly, berlinTime(2026, 11, 17)),
    };
    QStringList order;
    for (const TrackedExpiry& prepared : ExpiryList::prepared(items, asOf, calendar))
        order.append(prepared.id);
    EXPECT_EQ(order, (QStringList { u"once"_qs, u"yearly"_qs, u"monthly"_qs }));
    // The next item is the first of the prepared order, even when it has already expired.
    EXPECT_EQ(ExpiryList::next(items, asOf, calendar)->id, u"once"_qs);
    EXPECT_EQ(ExpiryList::next({}, asOf, calendar), std::nullopt);
}

TEST(ExpiryCalendar, WallClockTimesInAGapTakeTheFirstTimeAfterIt)
{
    const ExpiryCalendar calendar = berlin();
    // Clocks in Berlin jump from 02:00 to 03:00 on this day, so 02:30 does not exist. The result
    // is 03:00 summer time, which is 01:00 UTC, and not 03:30.
    const std::optional<QDateTime> skipped = calendar.at(QDate(2026, 3, 29), QTime(2, 30));
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()));
    // 02:30 happens twice on this day. The first one, still in summer time, is taken: 00:30 UTC
    // rather than 01:30.
    const std::optional<QDateTime> repeated = calendar.at(QDate(2026, 10, 25), QTime(2, 30));
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->toUTC(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc()));
    // A day past the end of the month runs over into the next one here, so 31 April becomes 1 May.
    // A cycle step instead stops at the last day, as 31 January to 28 February shows below.
    EXPECT_EQ(calendar.lenientDate(2025, 4, 31, 12).value().date(), QDate(2025, 5, 1));
    EXPECT_EQ(ExpiryCycles::nextDate(ExpiryCycle::oneTime, berlinTime(2026, 1, 1), calendar), std::nullopt);
    EXPECT_EQ(ExpiryCycles::nextDate(ExpiryCycle::monthly, berlinTime(2026, 1, 31), calendar),
        berlinTime(2026, 2, 28));
}

TEST(ExpiryCalendar, SteppedDayMatchesStepByStepChaining)
{
    // The reference result: one step at a time, each from the day the last one reached. It takes
    // at least the minimum number of steps, even past the target day, and never more than the
    // maximum.
    const auto naive = [](QDate day, ExpiryCycleStep step, QDate until, int minimum, int maximum) {
        for (int taken = 0; taken < maximum && (taken < minimum || day < until); ++taken)
            day = day.addMonths(step.inMonths());
        return day;
    };
    // Two of the targets fall in or next to a February end, and some lie before the later start
    // days, where no step is taken unless the minimum asks for one.
    const QDate untils[] = { { 2026, 12, 14 }, { 2024, 2, 29 }, { 2100, 3, 1 }, { 1999, 1, 31 } };
    for (const ExpiryCycle cycle : allCases<ExpiryCycle>()) {
        const std::optional<ExpiryCycleStep> step = ExpiryCycles::stepUnit(cycle);
        // A cycle without a step, such as one-time, has nothing to chain.
        if (!step)
            continue;
        // The start days run over the ends of January and February, where shortened months matter.
        // The shifts of 130 and 205 years add the leap year 2020 and a run up to 2100, which is
        // not a leap year.
        for (QDate start(1890, 1, 25); start <= QDate(1890, 3, 5); start = start.addDays(1)) {
            for (const QDate from : { start, start.addYears(130), start.addYears(205) }) {
                for (const QDate until : untils) {
                    // The pairs are the minimum and maximum number of steps: no forced step, one
                    // forced step, and a low limit of 7 that is often reached before the target.
                    for (const auto& [minimum, maximum] :
                        { std::pair { 0, 1200 }, std::pair { 1, 1200 }, std::pair { 0, 7 } }) {
                        // ASSERT stops at the first mismatch, since one mistake could otherwise
                        // print thousands of failures.
                        ASSERT_EQ(ExpiryCycles::steppedDay(from, *step, until, minimum, maximum),
                            naive(from, *step, until, minimum, maximum))
                            << storedName(cycle).toStdString() << " from "
                            << from.toString(Qt::ISODate).toStdString() << " until "
                            << until.toString(Qt::ISODate).toStdString() << " " << minimum << "/" << maximum;
                    }
                }
            }
        }
    }
}

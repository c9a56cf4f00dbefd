/*
 * Checks which reminders an item gets and when. The plan turns a due day and its offsets into
 * identifiers and fire times at nine o'clock local time, leaving out what is not ahead of the
 * given moment. A catch-up stands in for reminder times that have already passed. Further tables
 * cover reading the item back out of an identifier and merging the chips chosen by the user with
 * stored offsets. The last test changes the process's time zone and has to put it back.
 */
#include "core/expiry/ExpiryReminderPlan.h"
#include "ExpiryTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

// No offsets means the default plan, while an empty list means no reminders at all. The two must
// be kept apart.
TrackedExpiry dueOn(const QString& id, QDate day, std::optional<QList<qint64>> offsets = std::nullopt)
{
    TrackedExpiry tracked
        = item(id, ExpiryCycle::oneTime, QDateTime(day, QTime(18, 0), QTimeZone("Europe/Berlin")));
    tracked.reminderOffsets = std::move(offsets);
    return tracked;
}

// Keeps the order of the plan, so the comparisons check the order too.
QStringList ids(const QList<ExpiryReminder>& reminders)
{
    QStringList result;
    for (const ExpiryReminder& reminder : reminders)
        result.append(reminder.id);
    return result;
}

} // namespace

TEST(ExpiryReminderPlan, DefaultPlanAtNineLocalTime)
{
    const ExpiryCalendar calendar = berlin();
    const QList<ExpiryReminder> planned = ExpiryReminderPlan::reminders(
        { dueOn(u"4F2A-9C1B"_qs, { 2026, 12, 24 }) }, berlinTime(2026, 12, 14, 8), calendar);
    ASSERT_EQ(ids(planned),
        (QStringList { u"expiry-4F2A-9C1B-7"_qs, u"expiry-4F2A-9C1B-3"_qs, u"expiry-4F2A-9C1B-1"_qs,
            u"expiry-4F2A-9C1B-0"_qs }));
    // 24 December less 7, 3, 1 and 0 days. The item is due at 18:00, but the reminders fire at
    // nine.
    const QDate days[] = { { 2026, 12, 17 }, { 2026, 12, 21 }, { 2026, 12, 23 }, { 2026, 12, 24 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(planned[i].fireDate, berlinTime(days[i].year(), days[i].month(), days[i].day(), 9, 0));
        EXPECT_EQ(planned[i].daysBefore, ExpiryReminderPlan::offsets[i]);
        EXPECT_EQ(planned[i].itemName, u"Item 4F2A-9C1B"_qs);
    }
}

TEST(ExpiryReminderPlan, FireTimesFollowTheZoneAcrossDaylightSavingChanges)
{
    const ExpiryCalendar calendar = berlin();
    // Spring forward on Sunday 29 March 2026: 09:00 before is UTC+1, after UTC+2.
    const QList<ExpiryReminder> spring = ExpiryReminderPlan::reminders(
        { dueOn(u"s"_qs, { 2026, 4, 1 }, QList<qint64> { 7, 0 }) }, berlinTime(2026, 3, 20), calendar);
    ASSERT_EQ(spring.size(), 2);
    // Nine o'clock is set anew on each day. Going back 7 × 24 hours from 1 April, 07:00 UTC, would
    // give 07:00 UTC on 25 March, which is only eight o'clock in Berlin.
    EXPECT_EQ(spring[0].fireDate.toUTC(), QDateTime(QDate(2026, 3, 25), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(spring[1].fireDate.toUTC(), QDateTime(QDate(2026, 4, 1), QTime(7, 0), QTimeZone::utc()));
    // Fall back on 25 October 2026.
    const QList<ExpiryReminder> autumn = ExpiryReminderPlan::reminders(
        { dueOn(u"f"_qs, { 2026, 10, 26 }, QList<qint64> { 1, 0 }) }, berlinTime(2026, 10, 20), calendar);
    ASSERT_EQ(autumn.size(), 2);
    // By nine on the 25th the clocks have already gone back, so both days are at UTC+1.
    EXPECT_EQ(autumn[0].fireDate.toUTC(), QDateTime(QDate(2026, 10, 25), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(autumn[1].fireDate.toUTC(), QDateTime(QDate(2026, 10, 26), QTime(8, 0), QTimeZone::utc()));
}

TEST(ExpiryReminderPlan, SkipsPassedMutedAndEmptyPlans)
{
    const ExpiryCalendar calendar = berlin();
    const QDateTime nineOClock = berlinTime(2026, 12, 14, 9, 0);
    TrackedExpiry muted = dueOn(u"m"_qs, { 2026, 12, 24 });
    muted.notificationsMuted = true;
    // Rolled on to 16 December, its 7-day and 3-day reminders fall on 9 and 13 December and have
    // passed, which leaves those of the 15th and 16th.
    TrackedExpiry behind = item(u"r"_qs, ExpiryCycle::monthly, berlinTime(2026, 9, 16));
    // The result follows the order of the items, not of time: the reminders of "today" from 18
    // December on come before the one of "r" on the 15th.
    const QList<ExpiryReminder> planned = ExpiryReminderPlan::reminders(
        { dueOn(u"today"_qs, { 2026, 12, 21 }), muted, dueOn(u"none"_qs, { 2026, 12, 24 }, QList<qint64> {}),
            dueOn(u"over"_qs, { 2026, 12, 24 }, QList<qint64> { 500 }), dueOn(u"gone"_qs, { 2026, 12, 13 }),
            behind },
        nineOClock, calendar);
    // The 7-day reminder of "today" fires exactly now, which is not ahead; "behind" rolls to 16 December.
    EXPECT_EQ(ids(planned),
        (QStringList { u"expiry-today-3"_qs, u"expiry-today-1"_qs, u"expiry-today-0"_qs, u"expiry-r-1"_qs,
            u"expiry-r-0"_qs }));

    // Duplicates and values out of range, such as 400 and -1, are dropped. If nothing is left, as
    // with 500 alone, the result is empty and does not fall back to the default plan.
    const std::pair<std::optional<QList<qint64>>, QList<qint64>> effective[] = {
        { std::nullopt, { 7, 3, 1, 0 } },
        { QList<qint64> { 3, 3, 400, -1, 0 }, { 3, 0 } },
        { QList<qint64> {}, {} },
        { QList<qint64> { 500 }, {} },
    };
    for (const auto& [stored, used] : effective)
        EXPECT_EQ(ExpiryReminderPlan::effectiveOffsets(dueOn(u"x"_qs, { 2026, 1, 1 }, stored)), used);
}

TEST(ExpiryReminderPlan, CatchUpWhenAReminderTimeHasPassed)
{
    const ExpiryCalendar calendar = berlin();
    struct Case {
        const char* name;
        TrackedExpiry item;
        QDateTime asOf;
        std::optional<qint64> daysBefore;
    };
    TrackedExpiry muted = dueOn(u"A"_qs, { 2026, 12, 19 });
    muted.notificationsMuted = true;
    // The number is the days really left, not the missed offset: due on the 19th and seen on the
    // 14th gives 5, although the 7-day reminder was the one missed. Before nine there is no
    // catch-up, even though that reminder's day, the 12th, is over. Exactly nine counts as passed
    // here and as not ahead in the plan, so a reminder at that moment is neither lost nor doubled.
    const Case cases[] = {
        { "five days left, after nine", dueOn(u"A"_qs, { 2026, 12, 19 }), berlinTime(2026, 12, 14, 10), 5 },
        { "before nine", dueOn(u"A"_qs, { 2026, 12, 19 }), berlinTime(2026, 12, 14, 8, 59), std::nullopt },
        { "exactly nine counts as passed", dueOn(u"A"_qs, { 2026, 12, 21 }), berlinTime(2026, 12, 14, 9), 7 },
        { "seven-day reminder still ahead", dueOn(u"A"_qs, { 2027, 1, 3 }), berlinTime(2026, 12, 14, 10),
            std::nullopt },
        { "due today", dueOn(u"A"_qs, { 2026, 12, 14 }), berlinTime(2026, 12, 14, 10), 0 },
        { "expired yesterday", dueOn(u"A"_qs, { 2026, 12, 13 }), berlinTime(2026, 12, 14, 10), std::nullopt },
        { "muted", muted, berlinTime(2026, 12, 14, 10), std::nullopt },
        { "no reminders", dueOn(u"A"_qs, { 2026, 12, 19 }, QList<qint64> {}), berlinTime(2026, 12, 14, 10),
            std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<ExpiryReminder> catchUp
            = ExpiryReminderPlan::catchUpReminder(c.item, c.asOf, calendar);
        // Stops the test on a mismatch, because the expected days are dereferenced below.
        ASSERT_EQ(catchUp.has_value(), c.daysBefore.has_value()) << c.name;
        if (catchUp) {
            // A catch-up fires at the moment it is asked for, not at nine.
            EXPECT_EQ(
                *catchUp, (ExpiryReminder { u"expiry-catchup-A"_qs, c.asOf, u"Item A"_qs, *c.daysBefore }))
                << c.name;
        }
    }
}

TEST(ExpiryReminderPlan, ItemIdFromIdentifier)
{
    // The item is what stands between the prefix and the last dash, so it may contain dashes
    // itself. The rest must be a whole number that fits: "+7" passes, " 7" and twenty nines do
    // not. After "expiry-catchup-" the whole remainder is the item, hence "abc-7".
    const std::pair<QString, std::optional<QString>> cases[] = {
        { u"expiry-catchup-"_qs, std::nullopt },
        { u"expiry-4F2A-9C1B-7"_qs, u"4F2A-9C1B"_qs },
        { u"expiry-abc"_qs, std::nullopt },
        { u"expiry--7"_qs, std::nullopt },
        { u"expiry-abc-x"_qs, std::nullopt },
        { u"expiry-abc-"_qs, std::nullopt },
        { u"expiry-abc-+7"_qs, u"abc"_qs },
        { u"reminder-abc-7"_qs, std::nullopt },
        { u"expiry-catchup-abc-7"_qs, u"abc-7"_qs },
        { u"expiry-abc- 7"_qs, std::nullopt },
        { u"expiry-abc-99999999999999999999"_qs, std::nullopt },
    };
    for (const auto& [identifier, id] : cases)
        EXPECT_EQ(ExpiryReminderPlan::itemID(identifier), id) << identifier.toStdString();
}

TEST(ExpiryReminderPlan, ChipSelectionKeepsCustomOffsets)
{
    using Offsets = std::optional<QList<qint64>>;
    // 14 is not offered as a chip and so survives a change of chips, while 3 in the fourth row was
    // simply deselected and goes. The default selection without custom offsets is stored as
    // nothing, and no chips at all as an empty list. Results run from the largest offset down,
    // without duplicates.
    const std::tuple<QList<qint64>, Offsets, Offsets> cases[] = {
        { { 0, 1, 3, 7 }, std::nullopt, std::nullopt },
        { { 7, 3, 1, 0 }, QList<qint64> { 14 }, QList<qint64> { 14, 7, 3, 1, 0 } },
        { {}, std::nullopt, QList<qint64> {} },
        { { 30, 1 }, QList<qint64> { 1, 3 }, QList<qint64> { 30, 1 } },
        { { 0, 1, 3, 7 }, QList<qint64> { 14, 14 }, QList<qint64> { 14, 7, 3, 1, 0 } },
    };
    for (const auto& [chips, previous, stored] : cases)
        EXPECT_EQ(ExpiryReminderPlan::reconciledSelection(chips, previous), stored);
}

TEST(ExpiryReminderPlan, TheSystemZoneDecidesUnderTZ)
{
    // An unset variable also reads as empty, so whether it was set has to be remembered
    // separately.
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    // Has to come after TZ is changed and tzset has run, since it takes the zone from the system.
    const ExpiryCalendar system = ExpiryCalendar::current();
    const TrackedExpiry tracked = dueOn(u"z"_qs, { 2026, 3, 30 }, QList<qint64> { 1, 0 });
    const QDateTime asOf(QDate(2026, 3, 28), QTime(12, 0), QTimeZone::utc());
    const QList<ExpiryReminder> planned = ExpiryReminderPlan::reminders({ tracked }, asOf, system);
    // Restored before the checks: a failing ASSERT leaves the test at once and would otherwise
    // pass the Berlin zone on to later tests.
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    ::tzset();
    EXPECT_EQ(system.timeZone().id(), "Europe/Berlin");
    ASSERT_EQ(planned.size(), 2);
    // 29 March is the day the clocks spring forward: 09:00 there is already summer time.
    EXPECT_EQ(planned[0].fireDate.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(7, 0), QTimeZone::utc()));
    EXPECT_EQ(planned[1].fireDate.toUTC(), QDateTime(QDate(2026, 3, 30), QTime(7, 0), QTimeZone::utc()));
}

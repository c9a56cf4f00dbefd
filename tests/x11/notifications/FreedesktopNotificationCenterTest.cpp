/*
 * Tests the notification centre over a real session bus against a fake notification server, and
 * the clock watcher against a fake logind. The fixture gives the centre a clock the test sets by
 * hand: a test adds requests, moves the clock, calls rearm() and reads what the fake recorded.
 * Sending is asynchronous, so a check that something arrived waits on the event loop, and a check
 * that nothing more arrived comes after settle(). Signals are sent from separate bus connections,
 * because the sender decides whether they count.
 */
#include "platform/dbus/FreedesktopNotificationCenter.h"
#include "platform/dbus/SystemClockWatcher.h"

#include "FakeNotificationServer.h"
#include "support/EventWait.h"
#include "x11/actions/FakeBusService.h"

#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace quorvel;

namespace {

// Takes the name and path from the centre's own constants, so the fake sits where the centre
// looks. Tests read the recorded calls through `fake` and send the server's signals through
// `connection`.
struct NotificationServerOnTheBus : FakeBusService<FakeNotificationServer> {
    NotificationServerOnTheBus()
        : FakeBusService(FreedesktopNotificationCenter::service, FreedesktopNotificationCenter::path)
    {
    }
};

// Both the test's times and the centre's calendar use this zone, so the results do not depend on
// the zone of the machine.
const QTimeZone berlin("Europe/Berlin");

// A moment in June 2026, the month atNine() uses too, so a day number means the same in both:
// berlinTime(10, 9, 0) is the moment atNine(id, 10) falls due.
QDateTime berlinTime(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute, second), berlin);
}

ExpiryNotificationRequest atNine(
    const QString& identifier, int day, const QString& body = QStringLiteral("“Domain” expires today"))
{
    return ExpiryNotificationRequest { identifier, QStringLiteral("Ombril · Expiry reminder"), body,
        ExpiryNotificationRequest::Trigger { QDate(2026, 6, day), 9, 0 } };
}

// logind's sleep signal, sent from `connection` (logind's or anyone else's) and routed before
// the caller goes on.
void prepareForSleep(QDBusConnection connection, bool starting)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    // logind sends true before the machine sleeps and false after it has resumed.
    signal << starting;
    connection.send(signal);
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId")));
}

// The centre on a fake clock in Berlin; the test moves the clock and stands in for the watcher.
// With `runningSince` set the clock runs on from that moment at the real pace, for the real timer.
struct CenterFixture : ::testing::Test {
    // Declared before the centre, so the server is there when the centre is built and still there
    // when it is destroyed. A pointer lets a test take the server down and put up another.
    std::unique_ptr<NotificationServerOnTheBus> server = std::make_unique<NotificationServerOnTheBus>();
    QDateTime now = berlinTime(10, 8, 59, 30);
    std::optional<QElapsedTimer> runningSince;
    // The lambda reads the fixture's `now` through `this`, so a test moves the centre's time by
    // assigning to it. Assigning alone tells the centre nothing, hence the rearm() calls in the
    // tests.
    FreedesktopNotificationCenter center { QDBusConnection::sessionBus(),
        FreedesktopNotificationCenter::Clock {
            [this] { return clock(); }, [] { return ExpiryCalendar(berlin); } } };
    // With `now` at 8:59:58 and 2,500 ms elapsed this gives 9:00:00.5. Moving `now` while the
    // clock runs shifts the result by that much and keeps the elapsed part.
    QDateTime clock() const { return runningSince ? now.addMSecs(runningSince->elapsed()) : now; }

    void add(const ExpiryNotificationRequest& request)
    {
        // No events are processed between the call and the check, so the callback has to run
        // inside add() for the test to pass.
        bool completed = false;
        center.add(request, [&](const std::optional<QString>& error) { completed = !error; });
        EXPECT_TRUE(completed);
    }
    QStringList pending()
    {
        QStringList identifiers;
        center.getPendingNotificationRequests([&](const QList<ExpiryNotificationRequest>& requests) {
            for (const ExpiryNotificationRequest& request : requests)
                identifiers.append(request.identifier);
        });
        return identifiers;
    }
    bool waitForNotifications(qsizetype count)
    {
        // At least `count`, so a surplus notification does not fail here; tests that mean exactly
        // one compare the size after settle().
        return processEventsUntil([&] { return server->fake.notifications().size() >= count; });
    }
    // Lets any call the centre may have made reach the server and come back.
    void settle()
    {
        bool answered = false;
        center.getAuthorizationStatus([&](ExpiryNotificationAuthorization) { answered = true; });
        processEventsUntil([&] { return answered; });
        processEventsUntil([&] { return answered; });
    }
};

TEST_F(CenterFixture, ADueRequestIsSentOnceAndLeavesTheTable)
{
    add(atNine(QStringLiteral("expiry-a-0"), 10));
    ASSERT_TRUE(center.nextCheckIn().has_value());
    // From 8:59:30 to 9:00 is 30,000 ms. Real time passes after add(), so the rest may be somewhat
    // shorter, and the lower bound leaves five seconds for that.
    EXPECT_LE(center.nextCheckIn()->count(), 30'000);
    EXPECT_GT(center.nextCheckIn()->count(), 25'000);
    center.rearm();
    settle();
    EXPECT_TRUE(server->fake.notifications().isEmpty());

    now = berlinTime(10, 9, 0, 20);
    center.rearm();
    ASSERT_TRUE(waitForNotifications(1));
    const FakeNotificationServer::Notification shown = server->fake.notifications().constFirst();
    EXPECT_EQ(shown.appName, QStringLiteral("Ombril"));
    EXPECT_EQ(shown.summary, QStringLiteral("Ombril · Expiry reminder"));
    EXPECT_EQ(shown.body, QStringLiteral("“Domain” expires today"));
    EXPECT_EQ(shown.actions.value(0), QStringLiteral("default"));
    EXPECT_TRUE(shown.hints.contains(QStringLiteral("sound-name")));
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_FALSE(center.nextCheckIn().has_value()) << "nothing pending, no timer";

    // The clock is still past nine, so a request left in the table would go out a second time
    // here.
    center.rearm();
    settle();
    EXPECT_EQ(server->fake.notifications().size(), 1);
}

TEST_F(CenterFixture, TheTimerWaitsAMinuteAtMostAndCatchesUpAfterAWeekAsleep)
{
    add(atNine(QStringLiteral("expiry-a-3"), 14));
    add(atNine(QStringLiteral("expiry-b-0"), 20));
    ASSERT_TRUE(center.nextCheckIn().has_value());
    // The nearest reminder is four days off, yet the next check has to come within 60,000 ms, so a
    // jump of the clock goes unnoticed for a minute at most.
    EXPECT_LE(center.nextCheckIn()->count(), 60'000);
    // Woken a week later: what came due meanwhile is sent at once, the rest stays.
    now = berlinTime(17, 7, 0);
    center.rearm();
    ASSERT_TRUE(waitForNotifications(1));
    settle();
    // Only the reminder for the 14th was due by 7:00 on the 17th; the one for the 20th has to
    // wait.
    EXPECT_EQ(server->fake.notifications().size(), 1);
    EXPECT_EQ(pending(), QStringList { QStringLiteral("expiry-b-0") });
}

// On the real timer: the reminder comes within its minute, and one the machine slept through
// comes as soon as logind reports the resume; no timer runs while nothing is pending.
TEST_F(CenterFixture, OnTheRealTimerAReminderComesWithinAMinuteAlsoAfterAWeekAsleep)
{
    // A connection of its own, so the sleep signals come from the owner of the login1 name and not
    // from the connection the watcher listens on.
    QDBusConnection logind
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake logind timing"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    SystemClockWatcher::Sources sources;
    // The fake claims logind's name on the session bus, so the watcher is pointed there.
    sources.logindBus = QDBusConnection::sessionBus();
    SystemClockWatcher watcher(sources);
    QObject::connect(
        &watcher, &SystemClockWatcher::clockChanged, &center, &FreedesktopNotificationCenter::rearm);
    now = berlinTime(10, 8, 59, 58);
    runningSince.emplace();
    runningSince->start();

    add(atNine(QStringLiteral("expiry-a-0"), 10));
    ASSERT_TRUE(waitForNotifications(1));
    const qint64 late = berlinTime(10, 9, 0).msecsTo(clock());
    EXPECT_GE(late, 0);
    EXPECT_LT(late, 60'000);
    EXPECT_FALSE(center.nextCheckIn().has_value()) << "nothing pending, no timer";

    add(atNine(QStringLiteral("expiry-b-0"), 17));
    ASSERT_TRUE(center.nextCheckIn().has_value());
    EXPECT_LE(center.nextCheckIn()->count(), 60'000);
    // Asleep for a week: the clock is past the second reminder when the machine wakes.
    now = now.addDays(7).addSecs(5);
    // `now` has gone from 8:59:58 on the 10th to 9:00:03 on the 17th, so the second reminder is
    // already due. The signal for going to sleep must not send it; that is left to the resume
    // below.
    prepareForSleep(logind, true);
    settle();
    EXPECT_EQ(server->fake.notifications().size(), 1) << "the timer has not come round yet";
    QElapsedTimer sinceResume;
    sinceResume.start();
    prepareForSleep(logind, false);
    ASSERT_TRUE(waitForNotifications(2));
    const qint64 afterResume = sinceResume.elapsed();
    EXPECT_LT(afterResume, 60'000);
    EXPECT_FALSE(center.nextCheckIn().has_value());
    std::cout << "[ figures  ] shown " << late << " ms after its time; after a week asleep " << afterResume
              << " ms after the resume\n";
    RecordProperty("late_ms", int(late));
    RecordProperty("after_resume_ms", int(afterResume));
    // The connection closes once `logind` goes out of scope as well, which frees the login1 name
    // for the other test that claims it.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake logind timing"));
}

TEST_F(CenterFixture, ARequestRemovedOrReplacedBeforeItsTimeIsNeverSent)
{
    add(atNine(QStringLiteral("expiry-a-0"), 10));
    add(atNine(QStringLiteral("expiry-a-0"), 10, QStringLiteral("replaced")));
    EXPECT_EQ(pending(), QStringList { QStringLiteral("expiry-a-0") });
    add(atNine(QStringLiteral("expiry-b-0"), 10));
    // One identifier is pending and the other was never added; the unknown one must not disturb
    // the removal.
    center.removePendingNotificationRequests({ QStringLiteral("expiry-b-0"), QStringLiteral("expiry-none") });
    now = berlinTime(10, 9, 1);
    center.rearm();
    ASSERT_TRUE(waitForNotifications(1));
    settle();
    ASSERT_EQ(server->fake.notifications().size(), 1);
    EXPECT_EQ(server->fake.notifications().constFirst().body, QStringLiteral("replaced"));
}

TEST_F(CenterFixture, AnImmediateRequestIsShownAtOnceAndNeverPending)
{
    add(ExpiryNotificationRequest {
        QStringLiteral("expiry-catchup-a"), QStringLiteral("t"), QStringLiteral("b"), std::nullopt });
    EXPECT_TRUE(pending().isEmpty());
    ASSERT_TRUE(waitForNotifications(1));
}

TEST_F(CenterFixture, TheBodyIsEscapedWhereTheServerReadsMarkup)
{
    const QString name = QStringLiteral("“<b>x</b> <a href=\"http://e\">y</a> <img src=z>” expires today");
    add(ExpiryNotificationRequest {
        QStringLiteral("expiry-catchup-plain"), QStringLiteral("t"), name, std::nullopt });
    // The first Notify has to be in before the capabilities change, or both could be sent under
    // the same list.
    ASSERT_TRUE(waitForNotifications(1));
    // The server stays up and announces nothing, so the centre has to learn the new list by itself
    // before the next Notify.
    server->fake.setCapabilities(
        { QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup") });
    add(ExpiryNotificationRequest {
        QStringLiteral("expiry-catchup-markup"), QStringLiteral("t"), name, std::nullopt });
    ASSERT_TRUE(waitForNotifications(2));
    EXPECT_EQ(server->fake.notifications()[0].body, name);
    // With body-markup the same text has its angle brackets and straight quotes escaped, so it is
    // shown as written and not read as tags or a link.
    EXPECT_EQ(server->fake.notifications()[1].body, name.toHtmlEscaped());
    EXPECT_FALSE(server->fake.notifications()[1].body.contains(QLatin1Char('<')));
}

TEST_F(CenterFixture, OnlyTheOwnersClicksOnOurNotificationsCount)
{
    QList<QStringList> activated;
    QObject::connect(&center, &FreedesktopNotificationCenter::activated,
        [&](const QString& identifier, const QString& key) {
            activated.append({ identifier, key });
        });
    add(ExpiryNotificationRequest {
        QStringLiteral("expiry-catchup-a"), QStringLiteral("t"), QStringLiteral("b"), std::nullopt });
    ASSERT_TRUE(waitForNotifications(1));
    settle(); // the id came back

    // Another connection forging the server's signal, and the server naming an id we never got.
    QDBusConnection forger
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("forger"));
    // The genuine click is sent last, so its arrival shows that the two before it have been
    // handled. Had either of them counted, the list would hold more than one entry.
    sendNotificationSignal(forger, QStringLiteral("ActionInvoked"), { uint(1), QStringLiteral("default") });
    sendNotificationSignal(
        server->connection, QStringLiteral("ActionInvoked"), { uint(7), QStringLiteral("default") });
    sendNotificationSignal(
        server->connection, QStringLiteral("ActionInvoked"), { uint(1), QStringLiteral("default") });
    ASSERT_TRUE(processEventsUntil([&] { return activated.size() >= 1; }));
    settle();
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0], QStringLiteral("expiry-catchup-a"));
    EXPECT_EQ(activated[0][1], QStringLiteral("default"));

    // Closed: the id is forgotten.
    sendNotificationSignal(server->connection, QStringLiteral("NotificationClosed"), { uint(1), uint(2) });
    sendNotificationSignal(
        server->connection, QStringLiteral("ActionInvoked"), { uint(1), QStringLiteral("default") });
    settle();
    EXPECT_EQ(activated.size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
}

TEST_F(CenterFixture, ARestartedServersIdsMeanNothing)
{
    QList<QStringList> activated;
    QObject::connect(&center, &FreedesktopNotificationCenter::activated,
        [&](const QString& identifier, const QString& key) {
            activated.append({ identifier, key });
        });
    add(ExpiryNotificationRequest {
        QStringLiteral("expiry-catchup-a"), QStringLiteral("t"), QStringLiteral("b"), std::nullopt });
    ASSERT_TRUE(waitForNotifications(1));
    settle();
    // The old server has to give up the name before the new one can own it.
    server.reset();
    server = std::make_unique<NotificationServerOnTheBus>();
    settle(); // the new owner is known
    // The new server numbers from 1 again; its 1 is not our notification.
    sendNotificationSignal(
        server->connection, QStringLiteral("ActionInvoked"), { uint(1), QStringLiteral("default") });
    settle();
    EXPECT_EQ(activated.size(), 0);
    // What it shows for us from now on counts.
    add(ExpiryNotificationRequest {
        QStringLiteral("expiry-catchup-b"), QStringLiteral("t"), QStringLiteral("b"), std::nullopt });
    ASSERT_TRUE(waitForNotifications(1));
    settle();
    sendNotificationSignal(
        server->connection, QStringLiteral("ActionInvoked"), { uint(1), QStringLiteral("default") });
    ASSERT_TRUE(processEventsUntil([&] { return activated.size() == 1; }));
    EXPECT_EQ(activated[0][0], QStringLiteral("expiry-catchup-b"));
}

TEST(NotificationCenterWithoutServer, PermissionIsDenied)
{
    FreedesktopNotificationCenter center(QDBusConnection::sessionBus());
    std::optional<ExpiryNotificationAuthorization> status;
    std::optional<bool> granted;
    center.getAuthorizationStatus([&](ExpiryNotificationAuthorization answer) { status = answer; });
    center.requestAuthorization([&](bool answer, const std::optional<QString>&) { granted = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return status && granted; }));
    EXPECT_EQ(*status, ExpiryNotificationAuthorization::denied);
    EXPECT_FALSE(*granted);

    NotificationServerOnTheBus server;
    // The same centre must notice a server that appears after it was built. Clearing the old
    // answer keeps the wait below from ending on it.
    status.reset();
    center.getAuthorizationStatus([&](ExpiryNotificationAuthorization answer) { status = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, ExpiryNotificationAuthorization::authorized);
}

TEST(SystemClockWatcher, AResumeFromTheSleepServiceCountsAndNothingElse)
{
    QDBusConnection logind
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    SystemClockWatcher::Sources sources;
    sources.logindBus = QDBusConnection::sessionBus();
    SystemClockWatcher watcher(sources);
    QList<int> changed;
    QObject::connect(&watcher, &SystemClockWatcher::clockChanged, [&] { changed.append(1); });
    QDBusConnection forger
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("sleep forger"));
    // The first is a resume from a connection that does not own the login1 name, the second is
    // logind going to sleep. Neither may count, so only the third leaves an entry.
    prepareForSleep(forger, false);
    prepareForSleep(logind, true);
    prepareForSleep(logind, false);
    // A round trip of our own after all three: every signal has been handled when it returns.
    QDBusPendingCallWatcher roundTrip(QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
    // Waiting for the round trip too gives a surplus signal the chance to be counted before the
    // size is compared.
    ASSERT_TRUE(processEventsUntil([&] { return roundTrip.isFinished() && changed.size() >= 1; }));
    EXPECT_EQ(changed.size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("sleep forger"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake logind"));
}

} // namespace

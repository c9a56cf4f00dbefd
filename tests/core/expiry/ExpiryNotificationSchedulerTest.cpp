/*
 * Drives the notification scheduler through a fake centre whose answers the test releases one by
 * one. A reconcile asks for the permission status, then for the pending requests, then adds what
 * the plan wants, and removes obsolete requests once the adds have succeeded. Starting a newer
 * operation between two of these steps makes the older one stale, and late effects are put right
 * by repairs that the fixture collects and runs on demand. The clock is a fixture member, so a
 * test can move time between two operations.
 */
#include "core/expiry/ExpiryNotificationScheduler.h"
#include "ExpiryTestSupport.h"
#include "core/expiry/ExpiryReminderRequests.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

// A centre whose every completion waits until the test releases it, so that the test decides
// what finishes before what.
class HeldCenter final : public ExpiryNotificationCenter {
public:
    ExpiryNotificationAuthorization status = ExpiryNotificationAuthorization::authorized;
    bool grants = true;
    QList<ExpiryNotificationRequest> pending;
    QStringList added; // identifiers, in call order
    QList<ExpiryNotificationRequest> addedRequests;
    QList<QStringList> removals;
    // Tells whether an operation got past the permission check.
    int pendingQueries = 0;
    int authorizationRequests = 0;
    QHash<QString, QString> refusals; // identifier -> error
    // Runs inside the next removal, which lets a test start a newer operation while the scheduler
    // is still in that call.
    std::function<void()> duringRemoval;
    // Completions in the order of the calls that caused them. Tests rely on this order and on the
    // positions in the list.
    QList<std::function<void()>> held;

    void getAuthorizationStatus(StatusCompletion completion) override
    {
        // The status is read on release, not at the call, so a change made in between is what the
        // scheduler sees. The grant and the pending list below work the same way.
        held.append([this, completion] { completion(status); });
    }
    void requestAuthorization(GrantCompletion completion) override
    {
        ++authorizationRequests;
        held.append([this, completion] { completion(grants, std::nullopt); });
    }
    void getPendingNotificationRequests(PendingCompletion completion) override
    {
        ++pendingQueries;
        held.append([this, completion] { completion(pending); });
    }
    void add(const ExpiryNotificationRequest& request, AddCompletion completion) override
    {
        added.append(request.identifier);
        addedRequests.append(request);
        // Unlike the answers above, the refusal is settled at the time of the call.
        const std::optional<QString> error = refusals.contains(request.identifier)
            ? std::optional<QString>(refusals.value(request.identifier))
            : std::nullopt;
        held.append([completion, error] { completion(error); });
    }
    void removePendingNotificationRequests(const QStringList& identifiers) override
    {
        removals.append(identifiers);
        // The hook is cleared before it runs, so a removal made from within it does not start it
        // again.
        if (duringRemoval)
            std::exchange(duringRemoval, nullptr)();
    }

    // Releases what is held now, in order; what that queues stays held.
    void releaseOne()
    {
        ASSERT_FALSE(held.isEmpty());
        held.takeFirst()();
    }
    // Also releases what the completions queue while the loop runs, so a whole chain from status
    // to removal is finished on return.
    void releaseAll()
    {
        while (!held.isEmpty())
            held.takeFirst()();
    }
};

// Title, body and trigger are fillers; these tests tell requests apart by identifier.
ExpiryNotificationRequest pendingRequest(const QString& identifier)
{
    return ExpiryNotificationRequest { identifier, u"t"_qs, u"b"_qs,
        ExpiryNotificationRequest::Trigger { { 2030, 1, 1 }, 9, 0 } };
}

// The item is one-time, so the given day stays the due day instead of rolling on to a later cycle.
// The offsets are days before it.
TrackedExpiry dueOn(const QString& id, QDate day, QList<qint64> offsets)
{
    TrackedExpiry tracked
        = item(id, ExpiryCycle::oneTime, QDateTime(day, QTime(18, 0), QTimeZone("Europe/Berlin")));
    tracked.reminderOffsets = std::move(offsets);
    return tracked;
}

struct SchedulerFixture : ::testing::Test {
    std::shared_ptr<HeldCenter> center = std::make_shared<HeldCenter>();
    QList<std::function<void()>> repairs;
    QStringList errors;
    // The scheduler reads this through the clock callback. At 10:00 the nine o'clock reminder of
    // the same day has already passed.
    QDateTime now = berlinTime(2026, 6, 10, 10);
    // Members are initialised in order of declaration, so the centre must stay above the scheduler
    // that is made from it.
    std::shared_ptr<ExpiryNotificationScheduler> scheduler = ExpiryNotificationScheduler::make(
        center,
        [this](const QString& identifier, const QString& error) {
            errors.append(identifier + u": "_qs + error);
        },
        [this](std::function<void()> work) { repairs.append(std::move(work)); }, [this] { return now; },
        &berlin);

    // Repairs queued by a repair are run as well.
    void runRepairs()
    {
        while (!repairs.isEmpty())
            repairs.takeFirst()();
    }
};

// Item "a" with reminders 7 and 3 days before 20 June, both ahead of 10 June.
const QList<TrackedExpiry> itemA { dueOn(u"a"_qs, { 2026, 6, 20 }, { 7, 3 }) };

TEST_F(SchedulerFixture, AddsEveryDesiredRequestAndRemovesTheObsoleteOnlyAfterTheLastAddSucceeded)
{
    // expiry-a-7 is pending already and is still added again below; expiry-b-3 belongs to no item
    // and is obsolete.
    center->pending = { pendingRequest(u"expiry-a-7"_qs), pendingRequest(u"expiry-b-3"_qs) };
    scheduler->reconcile(itemA);
    center->releaseOne(); // status
    center->releaseOne(); // pending requests
    EXPECT_EQ(center->added, (QStringList { u"expiry-a-7"_qs, u"expiry-a-3"_qs }));
    center->releaseOne(); // first add
    // One add is still open. Removing now could lose the old reminder without a new one in place
    // if that add failed.
    EXPECT_TRUE(center->removals.isEmpty());
    center->releaseOne(); // last add
    EXPECT_EQ(center->removals, QList<QStringList> { { u"expiry-b-3"_qs } });
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SchedulerFixture, WithoutItemsRemovesOnlyManagedRequestsSortedInOneCall)
{
    // The catch-up request stays although it shares the "expiry-" prefix, and so does the foreign
    // one. The two that go are sorted, not in pending order.
    center->pending = { pendingRequest(u"expiry-z-1"_qs), pendingRequest(u"expiry-catchup-q"_qs),
        pendingRequest(u"other-x"_qs), pendingRequest(u"expiry-b-3"_qs) };
    scheduler->reconcile({});
    center->releaseAll();
    EXPECT_TRUE(center->added.isEmpty());
    EXPECT_EQ(center->removals, QList<QStringList> { (QStringList { u"expiry-b-3"_qs, u"expiry-z-1"_qs }) });
}

TEST_F(SchedulerFixture, ARefusedAddIsLoggedOnceAndKeepsTheObsoleteRequests)
{
    const QList<TrackedExpiry> three { dueOn(u"a"_qs, { 2026, 6, 20 }, { 7, 3, 1 }) };
    center->pending = { pendingRequest(u"expiry-gone-0"_qs) };
    // The middle one of three adds fails. The third is still sent, but the batch has not fully
    // succeeded, so expiry-gone-0 stays.
    center->refusals.insert(u"expiry-a-3"_qs, u"refused"_qs);
    scheduler->reconcile(three);
    center->releaseAll();
    EXPECT_EQ(center->added.size(), 3);
    EXPECT_EQ(errors, QStringList { u"expiry-a-3: refused"_qs });
    EXPECT_TRUE(center->removals.isEmpty());
}

TEST_F(SchedulerFixture, NoPermissionChangesNothingAndNeverAsks)
{
    // The counters are not reset between rounds, so zero holds for the three statuses together.
    // Ephemeral counts as no permission, while provisional further down is enough. A plain
    // reconcile does not ask the user; that is left to requestAuthorizationThenReconcile.
    for (const ExpiryNotificationAuthorization status : { ExpiryNotificationAuthorization::denied,
             ExpiryNotificationAuthorization::notDetermined, ExpiryNotificationAuthorization::ephemeral }) {
        center->status = status;
        center->pending = { pendingRequest(u"expiry-b-3"_qs) };
        scheduler->reconcile(itemA);
        center->releaseAll();
        EXPECT_EQ(center->pendingQueries, 0);
        EXPECT_TRUE(center->added.isEmpty());
        EXPECT_TRUE(center->removals.isEmpty());
        EXPECT_EQ(center->authorizationRequests, 0);
    }
    // Allowed later: the next reconcile applies the newest table.
    center->status = ExpiryNotificationAuthorization::provisional;
    scheduler->reconcile(itemA);
    center->releaseAll();
    EXPECT_EQ(center->added, (QStringList { u"expiry-a-7"_qs, u"expiry-a-3"_qs }));
}

TEST_F(SchedulerFixture, AStaleGenerationDoesNothingAndTheNewestApplies)
{
    scheduler->reconcile(itemA);
    scheduler->reconcile({});
    center->releaseAll();
    // The first operation finds itself outdated when its status arrives and stops there, so the
    // one query comes from the second.
    EXPECT_EQ(center->pendingQueries, 1);
    EXPECT_TRUE(center->added.isEmpty());
}

TEST_F(SchedulerFixture, AnAddThatLandsAfterANewerOperationIsRepairedToTheNewestTable)
{
    scheduler->reconcile(itemA);
    center->releaseOne(); // status
    center->releaseOne(); // pending: both adds sent, completions held
    // The 7-day reminder was due on 13 June at nine and has passed; the 3-day one on 17 June is
    // still ahead.
    now = berlinTime(2026, 6, 14, 10); // only the 3-day reminder is ahead now
    scheduler->reconcile(itemA);
    center->releaseOne(); // add a-7 completes late: repair, not desired any more
    center->releaseOne(); // add a-3 completes late: repair, desired
    ASSERT_EQ(repairs.size(), 2);
    // The newer operation's status is still held here, so repairs go by the table given to
    // reconcile and do not wait for that operation to finish. a-7 is missing from it and is
    // removed; a-3 is in it and is added again.
    runRepairs();
    EXPECT_EQ(center->removals, QList<QStringList> { { u"expiry-a-7"_qs } });
    EXPECT_EQ(center->added.mid(2), QStringList { u"expiry-a-3"_qs });
    center->releaseAll(); // the repair add and the newer operation complete without more repairs
    EXPECT_TRUE(repairs.isEmpty());
}

TEST_F(SchedulerFixture, ARemovalOvertakenByAnOperationThatWantsTheIdentifierBackIsRepaired)
{
    center->pending = { pendingRequest(u"expiry-a-7"_qs) };
    scheduler->reconcile({});
    // When the removal returns, the older operation has just deleted a request that the newer one
    // wants, and has to queue a repair for it.
    center->duringRemoval = [this] { scheduler->reconcile(itemA); };
    center->releaseOne(); // status
    center->releaseOne(); // pending: removes expiry-a-7, while a newer operation begins
    ASSERT_EQ(repairs.size(), 1);
    runRepairs();
    // The newer operation still waits for its status, so this add comes from the repair.
    EXPECT_EQ(center->added, QStringList { u"expiry-a-7"_qs });
}

TEST_F(SchedulerFixture, ADuplicateCompletionCountsOnceTowardsTheBatch)
{
    center->pending = { pendingRequest(u"expiry-old-1"_qs) };
    scheduler->reconcile(itemA);
    center->releaseOne();
    center->releaseOne();
    // Copied before its release so that it can be called a second time. If completions were simply
    // counted, two reports for a-7 would look like both adds being done, and expiry-old-1 would go
    // while a-3 is still open.
    const std::function<void()> firstAdd = center->held.first();
    center->releaseOne();
    firstAdd(); // the centre reports the first add twice
    EXPECT_TRUE(center->removals.isEmpty());
    center->releaseOne();
    EXPECT_EQ(center->removals, QList<QStringList> { { u"expiry-old-1"_qs } });
}

TEST_F(SchedulerFixture, OneRepairPerIdentifierWhileItIsQueued)
{
    // Takes completions out of order. The positions below follow from the held list, so an
    // additional query or add in the scheduler would shift them.
    const auto releaseAt = [this](qsizetype index) { center->held.takeAt(index)(); };
    scheduler->reconcile(itemA);
    center->releaseOne();
    center->releaseOne(); // held: first operation's adds of a-7 and a-3
    scheduler->reconcile(itemA);
    // Position 2 is the second operation's status, and after its release the pending query takes
    // the same place. The list is then a-7, a-3, a-7, a-3.
    releaseAt(2);
    releaseAt(2); // held: both operations' adds
    // A third operation makes both earlier batches late.
    scheduler->reconcile(itemA);
    releaseAt(1); // first a-3, late: repair queued
    releaseAt(2); // second a-3, late: the repair is already queued
    EXPECT_EQ(repairs.size(), 1);
    const std::function<void()> lateA7 = center->held.first();
    releaseAt(0);
    lateA7(); // reported twice: one repair
    EXPECT_EQ(repairs.size(), 2);
}

TEST_F(SchedulerFixture, AnAddedItemWithAPassedReminderTimeGetsItsCatchUpFirst)
{
    // The reminders of 5 and 9 June have passed by 10 June, 10:00; those of 11 and 12 June are
    // ahead. The missed ones give a single catch-up, followed by n-1 and n-0.
    const TrackedExpiry added = dueOn(u"n"_qs, { 2026, 6, 12 }, { 7, 3, 1, 0 });
    scheduler->requestAuthorizationThenReconcile({ added }, added);
    // The permission is asked for during the call, before any completion is released.
    EXPECT_EQ(center->authorizationRequests, 1);
    center->releaseAll();
    ASSERT_FALSE(center->addedRequests.isEmpty());
    EXPECT_EQ(center->addedRequests.first().identifier, u"expiry-catchup-n"_qs);
    // Without a trigger the request is not tied to a later time.
    EXPECT_FALSE(center->addedRequests.first().trigger.has_value());
    EXPECT_EQ(center->added.mid(1), (QStringList { u"expiry-n-1"_qs, u"expiry-n-0"_qs }));

    HeldCenter& refusing = *center;
    refusing.added.clear();
    // The status still says authorized, so it is the refused grant alone that stops the adds.
    refusing.grants = false;
    scheduler->requestAuthorizationThenReconcile({ added }, added);
    center->releaseAll();
    EXPECT_TRUE(center->added.isEmpty());
}

TEST_F(SchedulerFixture, WithoutACenterNothingIsAsked)
{
    // Planning needs the current time, so a clock that is not read shows that no plan was begun.
    int clockReads = 0;
    const auto none = ExpiryNotificationScheduler::make(
        nullptr,
        [this](const QString& identifier, const QString& error) {
            errors.append(identifier + u": "_qs + error);
        },
        [this](std::function<void()> work) { repairs.append(std::move(work)); },
        [&] {
            ++clockReads;
            return now;
        },
        &berlin);
    // An item whose reminder time has passed would otherwise get a catch-up reminder at once.
    const TrackedExpiry passed = dueOn(u"n"_qs, { 2026, 6, 12 }, { 7, 3, 1, 0 });
    none->reconcile({ passed });
    none->requestAuthorizationThenReconcile({ passed }, passed);
    // No plan is made, so no reminder is worked out, no repair queued and no failure reported.
    EXPECT_EQ(clockReads, 0);
    EXPECT_TRUE(repairs.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    // The scheduler with a center, given the same, does ask.
    scheduler->requestAuthorizationThenReconcile({ passed }, passed);
    EXPECT_EQ(center->authorizationRequests, 1);
}

TEST(ExpiryReminderRequests, BodiesByDaysAndATriggerAtNineOClock)
{
    // Bodies are localized, and the texts below are the English ones.
    L10n::setCurrent(ResolvedAppLanguage::english);
    const struct {
        qint64 days;
        const char16_t* body;
    } cases[] = { { 0, u"“Domain” expires today" }, { 1, u"“Domain” expires tomorrow" },
        { 5, u"“Domain” expires in 5 days" } };
    // The identifier and fire date stay the same in each row, so the wording follows from the
    // number of days alone.
    for (const auto& row : cases) {
        const ExpiryReminder reminder { u"expiry-d-5"_qs, berlinTime(2026, 3, 2, 9, 0), u"Domain"_qs,
            row.days };
        EXPECT_EQ(ExpiryReminderRequests::body(reminder), QString::fromUtf16(row.body));
    }
    const ExpiryReminder reminder { u"expiry-d-5"_qs, berlinTime(2026, 3, 2, 9, 0), u"Domain"_qs, 5 };
    const ExpiryNotificationRequest request = ExpiryReminderRequests::request(reminder, berlin());
    EXPECT_EQ(request.title, u"Ombril · Expiry reminder"_qs);
    ASSERT_TRUE(request.trigger.has_value());
    // The trigger is a local date with hour and minute, taken from the fire date in the calendar
    // passed in.
    EXPECT_EQ(*request.trigger, (ExpiryNotificationRequest::Trigger { { 2026, 3, 2 }, 9, 0 }));
    EXPECT_FALSE(ExpiryReminderRequests::immediateRequest(reminder).trigger.has_value());
}

} // namespace

/*
 * Turns a list of tracked items into add and remove calls on a notification centre that answers
 * through callbacks. beginOperation fixes the plan and its generation, the authorization callback
 * leads to apply, and the pending list read there decides between adding, removing and doing
 * nothing. Completions flow back through completeAdd, which either releases the removal of
 * obsolete reminders or hands a late add to the repair steps. m_stateLock guards the generation,
 * the desired requests, the repair set and the progress of batches and attempts. It is released
 * before the centre, the error handler or the repair queue is called, so a callback that runs
 * inside such a call can take it again.
 */
#include "core/expiry/ExpiryNotificationScheduler.h"

#include "core/expiry/ExpiryReminderPlan.h"
#include "core/expiry/ExpiryReminderRequests.h"
#include "core/foundation/SerialQueue.h"
#include "core/foundation/SystemLog.h"

#include <algorithm>

namespace quorvel {
namespace {

// The catch-up prefix itself begins with the planned one, so both tests are needed: "expiry-42-7"
// is managed, "expiry-catchup-42" is not. Planned operations do not contain catch-ups, so without
// the second test a pending catch-up would count as obsolete and be removed.
bool isManaged(const QString& identifier)
{
    return identifier.startsWith(ExpiryReminderPlan::identifierPrefix)
        && !identifier.startsWith(ExpiryReminderPlan::catchUpIdentifierPrefix);
}

void enqueueRepairWork(std::function<void()> work)
{
    // A function-local static, so every scheduler built with the default enqueue shares this one
    // queue, which is created at first use.
    static SerialQueue repairQueue(QStringLiteral("Quorvel.ExpiryNotificationScheduler.repair"));
    repairQueue.post(std::move(work));
}

// QSet hands out its values in no fixed order; sorting gives the centre the same removal list for
// the same set.
QStringList sorted(QStringList identifiers)
{
    std::sort(identifiers.begin(), identifiers.end());
    return identifiers;
}

} // namespace

std::shared_ptr<ExpiryNotificationScheduler> ExpiryNotificationScheduler::make(
    std::shared_ptr<ExpiryNotificationCenter> center)
{
    return make(
        std::move(center), &ExpiryNotificationScheduler::logAddError, &enqueueRepairWork,
        [] { return QDateTime::currentDateTime(); }, &ExpiryCalendar::current);
}

std::shared_ptr<ExpiryNotificationScheduler> ExpiryNotificationScheduler::make(
    std::shared_ptr<ExpiryNotificationCenter> center, AddErrorHandler addErrorHandler,
    RepairEnqueue repairEnqueue, NowProvider nowProvider, CalendarProvider calendarProvider)
{
    // The constructor is private, so std::make_shared cannot reach it. The object must be owned by
    // a shared_ptr, since weakly() relies on weak_from_this(); otherwise each wrapped callback
    // would find an empty pointer and do nothing.
    return std::shared_ptr<ExpiryNotificationScheduler>(
        new ExpiryNotificationScheduler(std::move(center), std::move(addErrorHandler),
            std::move(repairEnqueue), std::move(nowProvider), std::move(calendarProvider)));
}

ExpiryNotificationScheduler::ExpiryNotificationScheduler(std::shared_ptr<ExpiryNotificationCenter> center,
    AddErrorHandler addErrorHandler, RepairEnqueue repairEnqueue, NowProvider nowProvider,
    CalendarProvider calendarProvider)
    : m_center(std::move(center))
    , m_addErrorHandler(std::move(addErrorHandler))
    , m_repairEnqueue(std::move(repairEnqueue))
    , m_nowProvider(std::move(nowProvider))
    , m_calendarProvider(std::move(calendarProvider))
{
}

void ExpiryNotificationScheduler::logAddError(const QString& identifier, const QString& error)
{
    SystemLog::write("Failed to schedule expiry reminder ", identifier + QStringLiteral(": ") + error);
}

ExpiryNotificationScheduler::Operation ExpiryNotificationScheduler::beginOperation(
    const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    Operation operation;
    for (const ExpiryReminder& reminder : ExpiryReminderPlan::reminders(items, asOf, calendar))
        operation.requests.append(ExpiryReminderRequests::request(reminder, calendar));
    // Indexed by identifier for the repair steps, which look up one reminder at a time. Built
    // before the lock is taken to keep the locked part short.
    QHash<QString, ExpiryNotificationRequest> desired;
    for (const ExpiryNotificationRequest& request : operation.requests)
        desired.insert(request.identifier, request);
    const std::lock_guard lock(m_stateLock);
    // The generation and its desired set change under one lock, so a repair that reads both sees a
    // matching pair. The first operation gets 1; 0 stands for no operation yet.
    operation.generation = ++m_currentGeneration;
    m_currentDesiredRequests = std::move(desired);
    return operation;
}

bool ExpiryNotificationScheduler::isCurrent(std::uint64_t generation) const
{
    const std::lock_guard lock(m_stateLock);
    return generation == m_currentGeneration;
}

void ExpiryNotificationScheduler::reconcile(const QList<TrackedExpiry>& items)
{
    if (!m_center)
        return;
    // The generation is taken before the status is known, so this call retires older operations
    // even when the answer turns out not to allow notifications.
    Operation operation = beginOperation(items, m_nowProvider(), m_calendarProvider());
    m_center->getAuthorizationStatus(
        weakly([operation = std::move(operation)](
                   ExpiryNotificationScheduler& self, ExpiryNotificationAuthorization status) {
            // With any other status the centre is left as it is: nothing is added and nothing
            // obsolete is removed.
            if (status == ExpiryNotificationAuthorization::authorized
                || status == ExpiryNotificationAuthorization::provisional)
                self.apply(operation);
        }));
}

void ExpiryNotificationScheduler::requestAuthorizationThenReconcile(
    const QList<TrackedExpiry>& items, const TrackedExpiry& added)
{
    if (!m_center)
        return;
    // One reading of clock and calendar serves both the plan and the catch-up. Two readings on
    // either side of 09:00 could count a reminder twice or miss it.
    const QDateTime now = m_nowProvider();
    const ExpiryCalendar calendar = m_calendarProvider();
    Operation operation = beginOperation(items, now, calendar);
    std::optional<ExpiryNotificationRequest> catchUp;
    if (const std::optional<ExpiryReminder> reminder
        = ExpiryReminderPlan::catchUpReminder(added, now, calendar))
        catchUp = ExpiryReminderRequests::immediateRequest(*reminder);
    m_center->requestAuthorization(
        weakly([operation = std::move(operation), catchUp = std::move(catchUp)](
                   ExpiryNotificationScheduler& self, bool granted, const std::optional<QString>&) {
            if (!granted || !self.isCurrent(operation.generation))
                return;
            // The catch-up goes out ahead of the batch and is not counted in it, so its failure is
            // logged but does not hold back the removal of obsolete reminders.
            if (catchUp)
                self.addImmediate(*catchUp, operation.generation);
            self.apply(operation);
        }));
}

// An immediate request is not part of m_currentDesiredRequests, so a late or failed one is not
// repaired.
void ExpiryNotificationScheduler::addImmediate(
    const ExpiryNotificationRequest& request, std::uint64_t generation)
{
    if (!m_center || !isCurrent(generation))
        return;
    m_center->add(request,
        weakly([identifier = request.identifier](
                   ExpiryNotificationScheduler& self, const std::optional<QString>& error) {
            if (error)
                self.m_addErrorHandler(identifier, *error);
        }));
}

void ExpiryNotificationScheduler::apply(const Operation& operation)
{
    if (!m_center || !isCurrent(operation.generation))
        return;
    m_center->getPendingNotificationRequests(weakly(
        [operation](ExpiryNotificationScheduler& self, const QList<ExpiryNotificationRequest>& pending) {
            Decision decision;
            {
                // The lock covers only the decision. The centre is called after the block, because
                // an add that completed at once would enter completeAdd and lock the same
                // non-recursive mutex again.
                const std::lock_guard lock(self.m_stateLock);
                decision = self.preparePendingDecision(pending, operation);
            }
            switch (decision.kind) {
            case Decision::Kind::remove:
                self.removeIdentifiers(decision.removeIdentifiers, operation.generation);
                break;
            case Decision::Kind::add:
                for (const ExpiryNotificationRequest& request : decision.requests)
                    self.add(request, decision.batch);
                break;
            case Decision::Kind::noChange:
                break;
            }
        }));
}

// Call with m_stateLock held: m_currentGeneration is read directly, and isCurrent() would lock a
// second time. A stale operation gets the default decision, noChange.
ExpiryNotificationScheduler::Decision ExpiryNotificationScheduler::preparePendingDecision(
    const QList<ExpiryNotificationRequest>& pending, const Operation& operation) const
{
    Decision decision;
    if (operation.generation != m_currentGeneration)
        return decision;
    QSet<QString> desired;
    for (const ExpiryNotificationRequest& request : operation.requests)
        desired.insert(request.identifier);
    QSet<QString> obsolete;
    for (const ExpiryNotificationRequest& request : pending) {
        if (isManaged(request.identifier) && !desired.contains(request.identifier))
            obsolete.insert(request.identifier);
    }
    // Requests already pending are added again, so changed texts or times get through. With
    // "expiry-a-7" and "expiry-a-3" pending and offsets 3 and 1 desired, both desired requests are
    // added, remaining starts at 2, and "expiry-a-7" waits in the batch until both succeed.
    if (!operation.requests.isEmpty()) {
        decision.kind = Decision::Kind::add;
        decision.requests = operation.requests;
        decision.batch = std::make_shared<AddBatch>();
        decision.batch->generation = operation.generation;
        decision.batch->obsoleteIdentifiers = sorted(obsolete.values());
        decision.batch->remaining = operation.requests.size();
    } else if (!obsolete.isEmpty()) {
        decision.kind = Decision::Kind::remove;
        decision.removeIdentifiers = sorted(obsolete.values());
    }
    return decision;
}

void ExpiryNotificationScheduler::add(
    const ExpiryNotificationRequest& request, const std::shared_ptr<AddBatch>& batch)
{
    // Checked for each request, so a newer operation that starts during the loop stops the adds
    // still to come. Their batch then stays unfinished and its obsolete list goes unused, which is
    // fine because the newer operation works out its own.
    if (!m_center || !isCurrent(batch->generation))
        return;
    m_center->add(request,
        weakly([identifier = request.identifier, batch](ExpiryNotificationScheduler& self,
                   const std::optional<QString>& error) { self.completeAdd(identifier, error, batch); }));
}

void ExpiryNotificationScheduler::completeAdd(
    const QString& identifier, const std::optional<QString>& error, const std::shared_ptr<AddBatch>& batch)
{
    bool logError = false;
    bool repairStale = false;
    QStringList removeObsolete;
    {
        const std::lock_guard lock(m_stateLock);
        // A second completion for the same identifier must not lower remaining again, or the
        // removal could start before the other adds have finished.
        if (batch->completedIdentifiers.contains(identifier))
            return;
        batch->completedIdentifiers.insert(identifier);
        if (error) {
            batch->encounteredError = true;
            logError = true;
        }
        --batch->remaining;
        // A late success may have put an outdated request over the current one, so the identifier
        // is checked against the newest plan. In a current batch, a single error keeps all
        // obsolete reminders in place.
        if (batch->generation != m_currentGeneration)
            repairStale = !error;
        else if (batch->remaining == 0 && !batch->encounteredError)
            removeObsolete = batch->obsoleteIdentifiers;
    }
    if (logError)
        m_addErrorHandler(identifier, *error);
    if (repairStale)
        scheduleRepair(identifier);
    if (!removeObsolete.isEmpty())
        removeIdentifiers(removeObsolete, batch->generation);
}

void ExpiryNotificationScheduler::removeIdentifiers(const QStringList& identifiers, std::uint64_t generation)
{
    if (!m_center || identifiers.isEmpty() || !isCurrent(generation))
        return;
    m_center->removePendingNotificationRequests(identifiers);
    // A newer operation may have started between the check above and the removal, and its fresh
    // reminder may carry one of these identifiers. Those it still wants are queued to be added
    // again.
    QStringList desiredAgain;
    {
        const std::lock_guard lock(m_stateLock);
        if (m_currentGeneration == generation)
            return;
        for (const QString& identifier : identifiers) {
            if (m_currentDesiredRequests.contains(identifier))
                desiredAgain.append(identifier);
        }
    }
    for (const QString& identifier : desiredAgain)
        scheduleRepair(identifier);
}

void ExpiryNotificationScheduler::scheduleRepair(const QString& identifier)
{
    {
        const std::lock_guard lock(m_stateLock);
        // At most one repair per identifier is under way. The mark stays until finishRepair, so
        // requests made meanwhile are dropped and the running repair must itself notice a change
        // of generation.
        if (m_scheduledRepairIdentifiers.contains(identifier))
            return;
        m_scheduledRepairIdentifiers.insert(identifier);
    }
    m_repairEnqueue(
        weakly([identifier](ExpiryNotificationScheduler& self) { self.runScheduledRepair(identifier); }));
}

bool ExpiryNotificationScheduler::finishRepair(const QString& identifier)
{
    const std::lock_guard lock(m_stateLock);
    return m_scheduledRepairIdentifiers.remove(identifier);
}

void ExpiryNotificationScheduler::runScheduledRepair(const QString& identifier)
{
    std::uint64_t generation = 0;
    std::optional<ExpiryNotificationRequest> desired;
    {
        // The plan is read when the repair runs, not when it was queued, so the newest one decides
        // whether the identifier is added or removed.
        const std::lock_guard lock(m_stateLock);
        generation = m_currentGeneration;
        const auto found = m_currentDesiredRequests.constFind(identifier);
        if (found != m_currentDesiredRequests.cend())
            desired = *found;
    }
    if (desired)
        addScheduledRepair(*desired, generation);
    else
        removeScheduledRepair(identifier, generation);
}

void ExpiryNotificationScheduler::addScheduledRepair(
    const ExpiryNotificationRequest& request, std::uint64_t generation)
{
    if (!m_center) {
        finishRepair(request.identifier);
        return;
    }
    // The plan changed after it was read. The mark has to go first, because scheduleRepair ignores
    // an identifier that is still marked.
    if (!isCurrent(generation)) {
        if (finishRepair(request.identifier))
            scheduleRepair(request.identifier);
        return;
    }
    auto attempt = std::make_shared<RepairAttempt>(RepairAttempt { generation, request.identifier, false });
    m_center->add(
        request, weakly([attempt](ExpiryNotificationScheduler& self, const std::optional<QString>& error) {
            self.completeScheduledRepair(attempt, error);
        }));
}

void ExpiryNotificationScheduler::completeScheduledRepair(
    const std::shared_ptr<RepairAttempt>& attempt, const std::optional<QString>& error)
{
    bool retry = false;
    {
        const std::lock_guard lock(m_stateLock);
        if (attempt->completed)
            return;
        attempt->completed = true;
        // A success under an outdated generation needs another round against the new plan. A
        // failure is logged and not retried.
        retry = !error && attempt->generation != m_currentGeneration;
    }
    if (error)
        m_addErrorHandler(attempt->identifier, *error);
    if (finishRepair(attempt->identifier) && retry)
        scheduleRepair(attempt->identifier);
}

void ExpiryNotificationScheduler::removeScheduledRepair(const QString& identifier, std::uint64_t generation)
{
    if (!m_center) {
        finishRepair(identifier);
        return;
    }
    // Takes the lock itself, so it must not be called with m_stateLock held. It is asked before
    // and after the removal: a plan that changed in between may want the identifier back, and then
    // a new repair is queued.
    const auto stillObsolete = [&] {
        const std::lock_guard lock(m_stateLock);
        return generation == m_currentGeneration && !m_currentDesiredRequests.contains(identifier);
    };
    bool reschedule = false;
    if (stillObsolete()) {
        m_center->removePendingNotificationRequests({ identifier });
        const bool obsoleteAfter = stillObsolete();
        reschedule = finishRepair(identifier) && !obsoleteAfter;
    } else {
        reschedule = finishRepair(identifier);
    }
    if (reschedule)
        scheduleRepair(identifier);
}

} // namespace quorvel

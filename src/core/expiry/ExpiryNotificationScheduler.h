#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/ExpiryNotificationCenter.h"
#include "core/expiry/TrackedExpiry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace quorvel {

// Keeps the centre's pending reminders in line with the tracked items. Every call derives the
// whole desired set anew as the newest generation; a step whose generation is no longer the
// newest does nothing, and an add that reached the centre too late is repaired identifier by
// identifier on a serial queue. Obsolete reminders are removed only after every add of the
// operation succeeded. Without a centre every call returns at once.
//
// Public calls from any thread (the application calls them on the main thread); completions
// and repair work hold the scheduler weakly.
class ExpiryNotificationScheduler : public std::enable_shared_from_this<ExpiryNotificationScheduler> {
public:
    using AddErrorHandler = std::function<void(const QString& identifier, const QString& error)>;
    using RepairEnqueue = std::function<void(std::function<void()> work)>;
    using NowProvider = std::function<QDateTime()>;
    using CalendarProvider = std::function<ExpiryCalendar()>;

    // The logging error handler, the shared repair queue, the system clock and zone.
    static std::shared_ptr<ExpiryNotificationScheduler> make(
        std::shared_ptr<ExpiryNotificationCenter> center);
    static std::shared_ptr<ExpiryNotificationScheduler> make(std::shared_ptr<ExpiryNotificationCenter> center,
        AddErrorHandler addErrorHandler, RepairEnqueue repairEnqueue, NowProvider nowProvider,
        CalendarProvider calendarProvider);

    void reconcile(const QList<TrackedExpiry>& items);
    // After an item was added: asks permission, then shows its catch-up reminder when one of
    // its reminder times has passed, then reconciles.
    void requestAuthorizationThenReconcile(const QList<TrackedExpiry>& items, const TrackedExpiry& added);

    // "Failed to schedule expiry reminder <identifier>: <error>" to the system log.
    static void logAddError(const QString& identifier, const QString& error);

private:
    struct Operation {
        std::uint64_t generation = 0;
        QList<ExpiryNotificationRequest> requests;
    };
    struct AddBatch {
        std::uint64_t generation = 0;
        QStringList obsoleteIdentifiers; // sorted
        qsizetype remaining = 0;
        QSet<QString> completedIdentifiers;
        bool encounteredError = false;
    };
    struct RepairAttempt {
        std::uint64_t generation = 0;
        QString identifier;
        bool completed = false;
    };
    struct Decision {
        enum class Kind { remove, add, noChange } kind = Kind::noChange;
        QStringList removeIdentifiers;
        QList<ExpiryNotificationRequest> requests;
        std::shared_ptr<AddBatch> batch;
    };

    ExpiryNotificationScheduler(std::shared_ptr<ExpiryNotificationCenter> center,
        AddErrorHandler addErrorHandler, RepairEnqueue repairEnqueue, NowProvider nowProvider,
        CalendarProvider calendarProvider);

    Operation beginOperation(
        const QList<TrackedExpiry>& items, const QDateTime& asOf, const ExpiryCalendar& calendar);
    bool isCurrent(std::uint64_t generation) const;
    void apply(const Operation& operation);
    Decision preparePendingDecision(
        const QList<ExpiryNotificationRequest>& pending, const Operation& operation) const;
    void add(const ExpiryNotificationRequest& request, const std::shared_ptr<AddBatch>& batch);
    void completeAdd(const QString& identifier, const std::optional<QString>& error,
        const std::shared_ptr<AddBatch>& batch);
    void addImmediate(const ExpiryNotificationRequest& request, std::uint64_t generation);
    void removeIdentifiers(const QStringList& identifiers, std::uint64_t generation);

    void scheduleRepair(const QString& identifier);
    void runScheduledRepair(const QString& identifier);
    void addScheduledRepair(const ExpiryNotificationRequest& request, std::uint64_t generation);
    void completeScheduledRepair(
        const std::shared_ptr<RepairAttempt>& attempt, const std::optional<QString>& error);
    void removeScheduledRepair(const QString& identifier, std::uint64_t generation);
    // Drops the identifier from the repair set; true when it was there.
    bool finishRepair(const QString& identifier);

    template <typename Work> auto weakly(Work work)
    {
        return [weak = weak_from_this(), work = std::move(work)](auto&&... arguments) {
            if (const std::shared_ptr<ExpiryNotificationScheduler> self = weak.lock())
                work(*self, std::forward<decltype(arguments)>(arguments)...);
        };
    }

    const std::shared_ptr<ExpiryNotificationCenter> m_center;
    const AddErrorHandler m_addErrorHandler;
    const RepairEnqueue m_repairEnqueue;
    const NowProvider m_nowProvider;
    const CalendarProvider m_calendarProvider;

    mutable std::mutex m_stateLock;
    std::uint64_t m_currentGeneration = 0;
    QHash<QString, ExpiryNotificationRequest> m_currentDesiredRequests;
    QSet<QString> m_scheduledRepairIdentifiers;
};

} // namespace quorvel

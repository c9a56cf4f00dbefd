#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/ExpiryCategory.h"
#include "core/expiry/ExpiryCycle.h"
#include "core/expiry/ExpiryUrgency.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One thing the user wants to be warned about before it runs out. Only the calendar day of
// `expiryDate` counts; its time of day rides along through every calendar step.
struct TrackedExpiry {
    QString id;
    QString name;
    ExpiryCategory category = ExpiryCategory::other;
    QDateTime expiryDate;
    ExpiryCycle cycle = ExpiryCycle::oneTime;
    std::optional<double> amount;
    std::optional<QString> currency;
    std::optional<QString> note;
    std::optional<QDateTime> startDate;
    // Absent: the default reminder plan. Present and empty: no reminders.
    std::optional<QList<qint64>> reminderOffsets;
    std::optional<bool> notificationsMuted;

    // Steps a recurring item can take when rolled forward; an item further behind stays expired.
    static constexpr int maxRollForwardSteps = 1200;

    bool isMuted() const { return notificationsMuted.value_or(false); }

    // A recurring item moved on, one cycle at a time, until its day is today or later.
    TrackedExpiry rolledForward(const QDateTime& asOf, const ExpiryCalendar& calendar) const;
    // Days from asOf's day to the expiry day, without rolling forward; negative once past.
    qint64 daysRemaining(const QDateTime& asOf, const ExpiryCalendar& calendar) const;
    ExpiryUrgency urgency(const QDateTime& asOf, const ExpiryCalendar& calendar) const;

    friend bool operator==(const TrackedExpiry&, const TrackedExpiry&) = default;
};

} // namespace quorvel

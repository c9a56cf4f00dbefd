#pragma once

#include "core/actions/EnumCases.h"
#include "core/expiry/ExpiryCalendar.h"

#include <QDateTime>

#include <optional>

namespace quorvel {

// How an item renews. Stored by case name.
enum class ExpiryCycle { oneTime, monthly, quarterly, halfYearly, yearly };

template <> struct EnumCases<ExpiryCycle> {
    static constexpr std::array<EnumCase<ExpiryCycle>, 5> cases { {
        { ExpiryCycle::oneTime, "oneTime" },
        { ExpiryCycle::monthly, "monthly" },
        { ExpiryCycle::quarterly, "quarterly" },
        { ExpiryCycle::halfYearly, "halfYearly" },
        { ExpiryCycle::yearly, "yearly" },
    } };
};

// One cycle as a calendar step: a number of months or of years.
struct ExpiryCycleStep {
    enum class Unit { month, year };
    Unit unit;
    int amount;

    int inMonths() const { return unit == Unit::year ? amount * 12 : amount; }
    friend bool operator==(const ExpiryCycleStep&, const ExpiryCycleStep&) = default;
};

namespace ExpiryCycles {
// Nothing for a one-time item.
std::optional<ExpiryCycleStep> stepUnit(ExpiryCycle cycle);
// `date` plus one cycle; nothing for a one-time item or when the calendar has no such date.
std::optional<QDateTime> nextDate(ExpiryCycle cycle, const QDateTime& date, const ExpiryCalendar& calendar);
// `date` plus `count` cycles, counted from `date` itself.
std::optional<QDateTime> advanced(
    ExpiryCycleStep step, const QDateTime& date, qint64 count, const ExpiryCalendar& calendar);
// The day reached by chained cycle steps from `day` (each from the day before, so a day of the
// month lowered by a short month stays lowered) until it is on or after `until`: at least
// `minimumSteps`, at most `maximumSteps` (the day then reached, even if still before `until`).
// Stops early at the last day the calendar can step to.
QDate steppedDay(QDate day, ExpiryCycleStep step, QDate until, int minimumSteps, int maximumSteps);
} // namespace ExpiryCycles

} // namespace quorvel

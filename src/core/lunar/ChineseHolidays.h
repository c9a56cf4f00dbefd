#pragma once

#include "core/lunar/NamedDay.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace quorvel {

// Seven public holidays of mainland China, one day each: 元旦, 春节, 清明, 劳动节, 端午, 中秋 and
// 国庆. No eves, holiday periods or adjusted working days. Days are taken in China time, and every
// function may be called from any thread.
class ChineseHolidays {
public:
    // China time, UTC+8 (ChinaTime).
    static const QTimeZone& timeZone();

    // The holidays of a Gregorian year by date; two on one day keep the order of the list above.
    // A holiday whose day cannot be found is left out.
    static QList<NamedDay> holidays(int year);

    // The holiday on the instant's day, or nothing.
    static std::optional<QString> holiday(const QDateTime& instant);

    // The first holiday after the instant's day, looking through this year and the next; or nothing.
    static std::optional<NamedDay> nextHoliday(const QDateTime& instant);

private:
    static QList<NamedDay> computeHolidays(int year);
    static std::optional<QDateTime> gregorianDay(int year, int month, int day);
    // The first day of the year with this date in an ordinary (not leap) lunar month.
    static std::optional<QDateTime> lunarDate(int year, int lunarMonth, int lunarDay);
    static std::optional<QDateTime> qingming(int year);
};

} // namespace quorvel

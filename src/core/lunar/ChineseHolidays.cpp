#include "core/lunar/ChineseHolidays.h"

#include "core/lunar/ChineseLunar.h"
#include "core/lunar/SolarTerms.h"
#include "core/lunar/YearCache.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvel {

namespace {

// 清明 begins on 4, 5 or 6 April; the search looks at the first ten days of the month.
constexpr int qingmingSearchDays = 10;
constexpr QStringView qingmingTerm = SolarTerms::names[1];

std::optional<QDateTime> dayStart(QDate day)
{
    const QDateTime start = day.startOfDay(ChineseHolidays::timeZone());
    if (!start.isValid())
        return std::nullopt;
    return start;
}

} // namespace

const QTimeZone& ChineseHolidays::timeZone()
{
    return ChineseLunar::timeZone();
}

QList<NamedDay> ChineseHolidays::holidays(int year)
{
    // The month grid asks for the holiday of each of its 42 cells; each year's list is built once.
    static YearCache<QList<NamedDay>> lists(&computeHolidays);
    const std::shared_ptr<const QList<NamedDay>> list = lists.get(year);
    return list ? *list : QList<NamedDay> {};
}

QList<NamedDay> ChineseHolidays::computeHolidays(int year)
{
    const std::array<std::pair<QString, std::optional<QDateTime>>, 7> candidates = { {
        { QStringLiteral("元旦"), gregorianDay(year, 1, 1) },
        { QStringLiteral("春节"), lunarDate(year, 1, 1) },
        { QStringLiteral("清明"), qingming(year) },
        { QStringLiteral("劳动节"), gregorianDay(year, 5, 1) },
        { QStringLiteral("端午"), lunarDate(year, 5, 5) },
        { QStringLiteral("中秋"), lunarDate(year, 8, 15) },
        { QStringLiteral("国庆"), gregorianDay(year, 10, 1) },
    } };
    QList<NamedDay> list;
    for (const auto& [name, date] : candidates) {
        if (date)
            list.append({ name, *date });
    }
    std::stable_sort(list.begin(), list.end(),
        [](const NamedDay& left, const NamedDay& right) { return left.date < right.date; });
    return list;
}

std::optional<QString> ChineseHolidays::holiday(const QDateTime& instant)
{
    if (!instant.isValid())
        return std::nullopt;
    const QDate day = instant.toTimeZone(timeZone()).date();
    for (const NamedDay& candidate : holidays(day.year())) {
        if (candidate.date.toTimeZone(timeZone()).date() == day)
            return candidate.name;
    }
    return std::nullopt;
}

std::optional<NamedDay> ChineseHolidays::nextHoliday(const QDateTime& instant)
{
    if (!instant.isValid())
        return std::nullopt;
    const QDate day = instant.toTimeZone(timeZone()).date();
    const std::optional<QDateTime> threshold = dayStart(day.addDays(1));
    if (!threshold)
        return std::nullopt;
    // A valid instant lies within some 300 million years, so the next year is always a number.
    for (const int year : { day.year(), day.year() + 1 }) {
        for (const NamedDay& candidate : holidays(year)) {
            if (candidate.date >= *threshold)
                return candidate;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> ChineseHolidays::gregorianDay(int year, int month, int day)
{
    return dayStart(QDate(year, month, day));
}

std::optional<QDateTime> ChineseHolidays::lunarDate(int year, int lunarMonth, int lunarDay)
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    // The first match wins, so a leap month repeating the number never replaces the ordinary one.
    // Counting Julian days, because a date past the last one Qt knows turns invalid and compares
    // as the earliest.
    for (qint64 julianDay = first.toJulianDay(); julianDay <= last.toJulianDay(); ++julianDay) {
        const QDate day = QDate::fromJulianDay(julianDay);
        const std::optional<LunarDayNumbers> numbers = ChineseLunar::numbersOn(day);
        if (numbers && numbers->month == lunarMonth && numbers->day == lunarDay && !numbers->isLeapMonth)
            return dayStart(day);
    }
    return std::nullopt;
}

std::optional<QDateTime> ChineseHolidays::qingming(int year)
{
    const QDate firstOfApril(year, 4, 1);
    if (!firstOfApril.isValid())
        return std::nullopt;
    for (int offset = 0; offset < qingmingSearchDays; ++offset) {
        const QDate day = firstOfApril.addDays(offset);
        const QDateTime noon(day, QTime(12, 0), timeZone());
        if (SolarTerms::term(noon) == qingmingTerm)
            return dayStart(day);
    }
    return std::nullopt;
}

} // namespace quorvel

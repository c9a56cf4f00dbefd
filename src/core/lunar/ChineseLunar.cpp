/*
 * Turns an instant into a lunar date in two steps: `numbersOn` looks the civil day up in a table
 * of lunar months for its Gregorian year, and `date` puts Chinese names to those numbers. The
 * instant is first moved to a time zone, because the zone decides which civil day it falls on. The
 * tables sit in one cache shared by all callers; the name arrays are constant, and their order
 * carries the meaning.
 */
#include "core/lunar/ChineseLunar.h"

#include "core/lunar/ChinaTime.h"
#include "core/lunar/LunarMonthTable.h"
#include "core/lunar/YearCache.h"

#include <QStringView>

#include <array>

namespace quorvel {

namespace {

// Entry i names month i + 1; the suffix 月 is added in `date`, so it must not appear here.
constexpr std::array<QStringView, 12> monthNames = {
    u"正",
    u"二",
    u"三",
    u"四",
    u"五",
    u"六",
    u"七",
    u"八",
    u"九",
    u"十",
    u"冬",
    u"腊",
};

constexpr std::array<QStringView, 30> dayNames = {
    u"初一",
    u"初二",
    u"初三",
    u"初四",
    u"初五",
    u"初六",
    u"初七",
    u"初八",
    u"初九",
    u"初十",
    u"十一",
    u"十二",
    u"十三",
    u"十四",
    u"十五",
    u"十六",
    u"十七",
    u"十八",
    u"十九",
    u"二十",
    u"廿一",
    u"廿二",
    u"廿三",
    u"廿四",
    u"廿五",
    u"廿六",
    u"廿七",
    u"廿八",
    u"廿九",
    u"三十",
};

// Ten stems against twelve branches give a pair that repeats after 60 years.
constexpr std::array<QStringView, 10> heavenlyStems = {
    u"甲",
    u"乙",
    u"丙",
    u"丁",
    u"戊",
    u"己",
    u"庚",
    u"辛",
    u"壬",
    u"癸",
};

constexpr std::array<QStringView, 12> earthlyBranches = {
    u"子",
    u"丑",
    u"寅",
    u"卯",
    u"辰",
    u"巳",
    u"午",
    u"未",
    u"申",
    u"酉",
    u"戌",
    u"亥",
};

// Same index as the branch.
constexpr std::array<QStringView, 12> zodiacs = {
    u"鼠",
    u"牛",
    u"虎",
    u"兔",
    u"龙",
    u"蛇",
    u"马",
    u"羊",
    u"猴",
    u"鸡",
    u"狗",
    u"猪",
};

// The table entry for a number counted from 1, or the number in digits when the table has none.
template <std::size_t count> QString nameOrDigits(const std::array<QStringView, count>& names, int number)
{
    // The range check comes before the cast, since 0 or a negative number would otherwise become a
    // huge index. Month 13 would come out as "13".
    if (number >= 1 && static_cast<std::size_t>(number) <= count)
        return names[static_cast<std::size_t>(number - 1)].toString();
    return QString::number(number);
}

// The non-negative remainder, also for numbers below zero.
std::size_t cyclePosition(qint64 value, std::size_t cycleLength)
{
    // Signed arithmetic is needed here: an unsigned length would turn a negative value into a
    // large positive one. `%` keeps the sign of the value, so -1 in a cycle of 12 gives -1, then
    // 11 after adding the length.
    const auto length = static_cast<qint64>(cycleLength);
    return static_cast<std::size_t>(((value % length) + length) % length);
}

} // namespace

const QTimeZone& ChineseLunar::timeZone()
{
    return ChinaTime::zone();
}

std::optional<LunarDate> ChineseLunar::date(const QDateTime& instant, const QTimeZone& timeZone)
{
    if (!instant.isValid() || !timeZone.isValid())
        return std::nullopt;
    const std::optional<LunarDayNumbers> numbers = numbersOn(instant.toTimeZone(timeZone).date());
    if (!numbers)
        return std::nullopt;
    return date(*numbers);
}

LunarDate ChineseLunar::date(const LunarDayNumbers& numbers)
{
    LunarDate date;
    date.month = numbers.month;
    date.day = numbers.day;
    date.isLeapMonth = numbers.isLeapMonth;
    date.monthName = nameOrDigits(monthNames, numbers.month) + u'月';
    date.dayName = nameOrDigits(dayNames, numbers.day);
    // The cycle counts from 1 = 甲子; stems and branches run side by side from there.
    const qint64 sinceJiazi = static_cast<qint64>(numbers.cyclicYear) - 1;
    // Year 41 of the cycle lies 40 after 甲子: 40 % 10 = 0 is 甲 and 40 % 12 = 4 is 辰, whose animal
    // is 龙.
    const std::size_t branch = cyclePosition(sinceJiazi, earthlyBranches.size());
    date.sexagenaryYear
        = heavenlyStems[cyclePosition(sinceJiazi, heavenlyStems.size())].toString() + earthlyBranches[branch];
    date.zodiac = zodiacs[branch].toString();
    return date;
}

std::optional<LunarDayNumbers> ChineseLunar::numbersOn(QDate civilDay)
{
    if (!civilDay.isValid())
        return std::nullopt;
    static YearCache<LunarMonthTable> tables(&LunarMonthTable::build);
    // Keyed by Gregorian year, so a January day before 正月初一 is still found under its own civil
    // year. The shared pointer keeps the table alive if another thread empties the cache
    // meanwhile.
    const std::shared_ptr<const LunarMonthTable> table = tables.get(civilDay.year());
    if (!table)
        return std::nullopt;
    return table->numbersOn(civilDay);
}

std::optional<int> ChineseLunar::isoWeek(const QDateTime& instant)
{
    if (!instant.isValid())
        return std::nullopt;
    // Only the week is returned, not its ISO year: 1 January 2021 gives 53, a week of 2020.
    return instant.toTimeZone(timeZone()).date().weekNumber();
}

} // namespace quorvel

#include "core/lunar/AstronomicalCalendar.h"

#include "core/lunar/ApparentSun.h"
#include "core/lunar/ChinaTime.h"
#include "core/lunar/NewMoon.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace quorvel::AstronomicalCalendar {
namespace {

constexpr double synodicMonth = 29.530588861;
constexpr double tropicalYear = 365.2422;
constexpr double minutesPerDay = 1440.0;
constexpr int principalTermsPerYear = 12;
constexpr double winterSolsticeLongitude = 270.0;

// China's standard time of UTC+8 was adopted in 1929; almanacs of earlier years count days in
// the mean solar time of Beijing, at 116°25′ east.
const double chinaStandardTimeSince
    = QDate(1929, 1, 1).toJulianDay() - 0.5 - ChinaTime::offsetSeconds / 86400.0;
constexpr double beijingMeanTimeOffset = (116.0 + 25.0 / 60) / 360.0;
constexpr double chinaStandardTimeOffset = ChinaTime::offsetSeconds / 86400.0;

double calendarTime(double julianDate)
{
    return julianDate + 0.5
        + (julianDate < chinaStandardTimeSince ? beijingMeanTimeOffset : chinaStandardTimeOffset);
}

qint64 dayOf(double julianDate)
{
    return static_cast<qint64>(std::floor(calendarTime(julianDate)));
}

DecidingInstant decidingInstant(double julianDate, bool isNewMoon)
{
    const double local = calendarTime(julianDate);
    const double sinceMidnight = local - std::floor(local);
    return { julianDate, static_cast<qint64>(std::floor(local)),
        std::min(sinceMidnight, 1.0 - sinceMidnight) * minutesPerDay, isNewMoon };
}

double winterSolstice(int year)
{
    return ApparentSun::julianDateOfLongitude(winterSolsticeLongitude, QDate(year, 12, 21).toJulianDay());
}

// The months from one 十一月 up to the day before the next, with the instants that decided them.
struct ChineseYearOfTerms {
    std::vector<Month> months;
    std::vector<DecidingInstant> instants;
};

// The span from the 十一月 of `year - 1` to the 十一月 of `year`.
ChineseYearOfTerms yearOfTerms(int year)
{
    ChineseYearOfTerms span;
    const double firstSolstice = winterSolstice(year - 1);
    const double lastSolstice = winterSolstice(year);
    const qint64 firstSolsticeDay = dayOf(firstSolstice);
    const qint64 lastSolsticeDay = dayOf(lastSolstice);

    // Principal terms from one winter solstice to the next.
    std::vector<qint64> termDays;
    for (int term = 0; term <= principalTermsPerYear; ++term) {
        const double instant = term == 0 ? firstSolstice
            : term == principalTermsPerYear
            ? lastSolstice
            : ApparentSun::julianDateOfLongitude(std::fmod(winterSolsticeLongitude + 30.0 * term, 360.0),
                firstSolstice + tropicalYear * term / principalTermsPerYear);
        termDays.push_back(dayOf(instant));
        span.instants.push_back(decidingInstant(instant, false));
    }

    // The new moons that begin the months holding each solstice, and those between.
    double newMoon = NewMoon::nearestJulianDate(firstSolstice);
    if (dayOf(newMoon) > firstSolsticeDay)
        newMoon = NewMoon::nearestJulianDate(newMoon - synodicMonth);
    std::vector<qint64> monthStarts;
    while (dayOf(newMoon) <= lastSolsticeDay) {
        monthStarts.push_back(dayOf(newMoon));
        span.instants.push_back(decidingInstant(newMoon, true));
        newMoon = NewMoon::nearestJulianDate(newMoon + synodicMonth);
    }

    // Twelve months between the two 十一月 leave no room for a leap month; with thirteen, the
    // first that holds no principal term is the one.
    const std::size_t monthCount = monthStarts.size() - 1;
    std::size_t leapIndex = 0; // the 十一月 itself holds the solstice, so 0 means none
    if (monthCount == 13) {
        for (std::size_t i = 1; i < monthCount && leapIndex == 0; ++i) {
            const bool holdsTerm = std::any_of(termDays.begin(), termDays.end(),
                [&](qint64 day) { return monthStarts[i] <= day && day < monthStarts[i + 1]; });
            if (!holdsTerm)
                leapIndex = i;
        }
    }
    int number = 11;
    for (std::size_t i = 0; i < monthCount; ++i) {
        const bool isLeap = i != 0 && i == leapIndex;
        if (i != 0 && !isLeap)
            number = number % 12 + 1;
        span.months.push_back({ monthStarts[i], number, isLeap });
    }
    return span;
}

bool isNewYear(const Month& month)
{
    return month.number == 1 && !month.isLeap;
}

} // namespace

std::vector<Month> months(int firstYear, int lastYear)
{
    std::vector<Month> all;
    for (int year = firstYear; year <= lastYear + 1; ++year) {
        const std::vector<Month> span = yearOfTerms(year).months;
        all.insert(all.end(), span.begin(), span.end());
    }
    // The last span runs past the 正月 after `lastYear`'s; end there.
    const auto lastNewYear = std::find_if(all.rbegin(), all.rend(), isNewYear);
    all.erase(lastNewYear.base(), all.end());
    return all;
}

std::vector<LunarYearRecord> years(int firstYear, int lastYear)
{
    const std::vector<Month> all = months(firstYear, lastYear);
    std::vector<LunarYearRecord> records;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (!isNewYear(all[i]))
            continue;
        LunarYearRecord record;
        record.year = QDate::fromJulianDay(all[i].firstDay).year();
        record.newYearDay = all[i].firstDay;
        for (std::size_t j = i, index = 0; j + 1 < all.size(); ++j, ++index) {
            if (j != i && isNewYear(all[j]))
                break;
            if (all[j].isLeap)
                record.leapMonth = all[j].number;
            if (all[j + 1].firstDay - all[j].firstDay == 30)
                record.longMonths |= static_cast<std::uint16_t>(1u << index);
        }
        records.push_back(record);
    }
    return records;
}

std::vector<DecidingInstant> instantsNearMidnight(int firstYear, int lastYear, double minutes)
{
    std::vector<DecidingInstant> near;
    for (int year = firstYear; year <= lastYear + 1; ++year) {
        for (const DecidingInstant& instant : yearOfTerms(year).instants) {
            const bool alreadyListed
                = std::any_of(near.begin(), near.end(), [&](const DecidingInstant& listed) {
                      return std::abs(listed.julianDate - instant.julianDate) < 1;
                  });
            if (instant.minutesFromMidnight < minutes && !alreadyListed)
                near.push_back(instant);
        }
    }
    return near;
}

} // namespace quorvel::AstronomicalCalendar

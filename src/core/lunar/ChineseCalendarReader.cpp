#include "core/lunar/ChineseCalendarReader.h"

#include <unicode/timezone.h>

#include <cstring>

namespace quorvel {

namespace {
constexpr qint64 unixEpochJulianDay = 2440588;
constexpr double millisecondsPerDay = 86400000.0;
} // namespace

ChineseCalendarReader::ChineseCalendarReader()
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar runs in UTC so that noon UTC of a civil day reads as that day. ICU places new
    // moons and solar terms in China time whatever the calendar's own zone, so the lunar numbers
    // of a civil day do not depend on it.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(*icu::TimeZone::getGMT(), icu::Locale("zh@calendar=chinese"), status));
    // Without Chinese calendar data ICU falls back to the Gregorian one, which must not pass for it.
    if (U_FAILURE(status) || !calendar || std::strcmp(calendar->getType(), "chinese") != 0)
        return;
    // A time beyond ICU's range is refused instead of pinned to the nearest one it can represent.
    calendar->setLenient(false);
    m_calendar = std::move(calendar);
}

std::optional<LunarDayNumbers> ChineseCalendarReader::numbersOn(QDate civilDay)
{
    if (!m_calendar || !civilDay.isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double noon
        = (static_cast<double>(civilDay.toJulianDay() - unixEpochJulianDay) + 0.5) * millisecondsPerDay;
    m_calendar->setTime(noon, status);
    LunarDayNumbers numbers;
    numbers.cyclicYear = m_calendar->get(UCAL_YEAR, status);
    numbers.month = m_calendar->get(UCAL_MONTH, status) + 1; // ICU counts months from 0
    numbers.day = m_calendar->get(UCAL_DATE, status);
    numbers.isLeapMonth = m_calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    if (U_FAILURE(status))
        return std::nullopt;
    return numbers;
}

} // namespace quorvel

#include "lunar/SolarTerms.h"

#include "lunar/ChineseLunar.h"

#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

constexpr int daysSearchedForNextTerm = 20;
constexpr double degreesPerTerm = 15.0;

double julianDay(const QDateTime& instant)
{
    return static_cast<double>(instant.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

double sinDegrees(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180.0);
}

} // namespace

const QTimeZone& SolarTerms::timeZone()
{
    return ChineseLunar::timeZone();
}

std::optional<QString> SolarTerms::term(const QDateTime& instant)
{
    if (!instant.isValid())
        return std::nullopt;
    const QDate day = instant.toTimeZone(timeZone()).date();
    const QDateTime start = day.startOfDay(timeZone());
    const QDateTime end = day.addDays(1).startOfDay(timeZone());
    if (!start.isValid() || !end.isValid())
        return std::nullopt;

    const double startLongitude = solarLongitude(julianDay(start));
    double endLongitude = solarLongitude(julianDay(end));
    if (endLongitude < startLongitude) // the sun crossed 0° during the day
        endLongitude += 360.0;
    // A boundary exactly at the start of the day belongs to the day before. The sun moves about a
    // degree a day, so at most one boundary lies within a day.
    for (std::size_t i = 0; i < names.size(); ++i) {
        double boundary = degreesPerTerm * static_cast<double>(i);
        if (boundary < startLongitude)
            boundary += 360.0;
        if (startLongitude < boundary && boundary <= endLongitude)
            return names[i].toString();
    }
    return std::nullopt;
}

std::optional<NamedDay> SolarTerms::nextTerm(const QDateTime& instant)
{
    if (!instant.isValid())
        return std::nullopt;
    QDate day = instant.toTimeZone(timeZone()).date();
    for (int searched = 0; searched < daysSearchedForNextTerm; ++searched) {
        day = day.addDays(1);
        const QDateTime dayStart = day.startOfDay(timeZone());
        if (!dayStart.isValid())
            return std::nullopt;
        if (std::optional<QString> name = term(dayStart))
            return NamedDay { *name, dayStart };
    }
    return std::nullopt;
}

// The low-precision solar coordinates of Meeus, without the ΔT correction.
double SolarTerms::solarLongitude(double julianDay)
{
    const double t = (julianDay - 2451545.0) / 36525.0;
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * sinDegrees(meanAnomaly)
        + (0.019993 - 0.000101 * t) * sinDegrees(2.0 * meanAnomaly)
        + 0.000289 * sinDegrees(3.0 * meanAnomaly);
    const double ascendingNode = 125.04 - 1934.136 * t;
    const double apparent = meanLongitude + centre - 0.00569 - 0.00478 * sinDegrees(ascendingNode);
    double reduced = std::fmod(apparent, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    return reduced;
}

} // namespace quorvel

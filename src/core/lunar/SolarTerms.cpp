#include "core/lunar/SolarTerms.h"

#include "core/lunar/ApparentSun.h"
#include "core/lunar/ChineseLunar.h"

namespace quorvel {

namespace {

constexpr int daysSearchedForNextTerm = 20;
constexpr double degreesPerTerm = 15.0;

double julianDay(const QDateTime& instant)
{
    return static_cast<double>(instant.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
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

    const double startLongitude = ApparentSun::longitude(julianDay(start));
    double endLongitude = ApparentSun::longitude(julianDay(end));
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

} // namespace quorvel

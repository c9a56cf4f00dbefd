/*
 * Computes the sun's longitude at a date and, by inverting that, the date at which it reaches a
 * longitude. longitude() turns universal into dynamical time, combines the Earth's series as
 * powers of time, turns the result half round to look from the Earth, then adds small corrections
 * and folds the angle to one turn. julianDateOfLongitude() calls it repeatedly, moving the date
 * until the angle fits. Units change on the way: the tables take Julian millennia and give 1e-8
 * radian, while nutation and distance take Julian centuries.
 */
#include "core/lunar/ApparentSun.h"

#include "core/lunar/DeltaT.h"

#include <cmath>
#include <numbers>
#include <span>

namespace quorvel::ApparentSun {
namespace {

constexpr double j2000 = 2451545.0;
constexpr double radiansPerDegree = std::numbers::pi / 180.0;
constexpr double degreesPerArcsecond = 1.0 / 3600.0;

// One term adds amplitude * cos(phase + frequency * t). A frequency of 0 makes it a constant: the
// first row of l0 is 1.75347046 radians at every date.
struct PeriodicTerm {
    double amplitude; // 1e-8 radian
    double phase; // radian
    double frequency; // radian per Julian millennium
};

// The Earth's heliocentric ecliptic longitude, VSOP87 series L0 to L5 in their largest terms.
constexpr PeriodicTerm l0[] = {
    { 175347046, 0, 0 },
    { 3341656, 4.6692568, 6283.0758500 },
    { 34894, 4.62610, 12566.15170 },
    { 3497, 2.7441, 5753.3849 },
    { 3418, 2.8289, 3.5231 },
    { 3136, 3.6277, 77713.7715 },
    { 2676, 4.4181, 7860.4194 },
    { 2343, 6.1352, 3930.2097 },
    { 1324, 0.7425, 11506.7698 },
    { 1273, 2.0371, 529.6910 },
    { 1199, 1.1096, 1577.3435 },
    { 990, 5.233, 5884.927 },
    { 902, 2.045, 26.298 },
    { 857, 3.508, 398.149 },
    { 780, 1.179, 5223.694 },
    { 753, 2.533, 5507.553 },
    { 505, 4.583, 18849.228 },
    { 492, 4.205, 775.523 },
    { 357, 2.920, 0.067 },
    { 317, 5.849, 11790.629 },
    { 284, 1.899, 796.298 },
    { 271, 0.315, 10977.079 },
    { 243, 0.345, 5486.778 },
    { 206, 4.806, 2544.314 },
    { 205, 1.869, 5573.143 },
    { 202, 2.458, 6069.777 },
    { 156, 0.833, 213.299 },
    { 132, 3.411, 2942.463 },
    { 126, 1.083, 20.775 },
    { 115, 0.645, 0.980 },
    { 103, 0.636, 4694.003 },
    { 102, 0.976, 15720.839 },
    { 102, 4.267, 7.114 },
    { 99, 6.21, 2146.17 },
    { 98, 0.68, 155.42 },
    { 86, 5.98, 161000.69 },
    { 85, 1.30, 6275.96 },
    { 85, 3.67, 71430.70 },
    { 80, 1.81, 17260.15 },
    { 79, 3.04, 12036.46 },
    { 75, 1.76, 5088.63 },
    { 74, 3.50, 3154.69 },
    { 74, 4.68, 801.82 },
    { 70, 0.83, 9437.76 },
    { 62, 3.98, 8827.39 },
    { 61, 1.82, 7084.90 },
    { 57, 2.78, 6286.60 },
    { 56, 4.39, 14143.50 },
    { 56, 3.47, 6279.55 },
    { 52, 0.19, 12139.55 },
    { 52, 1.33, 1748.02 },
    { 51, 0.28, 5856.48 },
    { 49, 0.49, 1194.45 },
    { 41, 5.37, 8429.24 },
    { 41, 2.40, 19651.05 },
    { 39, 6.17, 10447.39 },
    { 37, 6.04, 10213.29 },
    { 37, 2.57, 1059.38 },
    { 36, 1.71, 2352.87 },
    { 36, 1.78, 6812.77 },
    { 33, 0.59, 17789.85 },
    { 30, 0.44, 83996.85 },
    { 30, 2.74, 1349.87 },
    { 25, 3.16, 4690.48 },
};
// Multiplied by the time once, so its constant row is the mean motion: 6283.3197 radians a
// millennium, about 1000 turns.
constexpr PeriodicTerm l1[] = {
    { 628331966747, 0, 0 },
    { 206059, 2.678235, 6283.075850 },
    { 4303, 2.6351, 12566.1517 },
    { 425, 1.590, 3.523 },
    { 119, 5.796, 26.298 },
    { 109, 2.966, 1577.344 },
    { 93, 2.59, 18849.23 },
    { 72, 1.14, 529.69 },
    { 68, 1.87, 398.15 },
    { 67, 4.41, 5507.55 },
    { 59, 2.89, 5223.69 },
    { 56, 2.17, 155.42 },
    { 45, 0.40, 796.30 },
    { 36, 0.47, 775.52 },
    { 29, 2.65, 7.11 },
    { 21, 5.34, 0.98 },
    { 19, 1.85, 5486.78 },
    { 19, 4.97, 213.30 },
    { 17, 2.99, 6275.96 },
    { 16, 0.03, 2544.31 },
    { 16, 1.43, 2146.17 },
    { 15, 1.21, 10977.08 },
    { 12, 2.83, 1748.02 },
    { 12, 3.26, 5088.63 },
    { 12, 5.27, 1194.45 },
    { 12, 2.08, 4694.00 },
    { 11, 0.77, 553.57 },
    { 10, 1.30, 6286.60 },
    { 10, 4.24, 1349.87 },
    { 9, 2.70, 242.73 },
    { 9, 5.64, 951.72 },
    { 8, 5.30, 2352.87 },
    { 6, 2.65, 9437.76 },
    { 6, 4.67, 4690.48 },
};
constexpr PeriodicTerm l2[] = {
    { 52919, 0, 0 },
    { 8720, 1.0721, 6283.0758 },
    { 309, 0.867, 12566.152 },
    { 27, 0.05, 3.52 },
    { 16, 5.19, 26.30 },
    { 16, 3.68, 155.42 },
    { 10, 0.76, 18849.23 },
    { 9, 2.06, 77713.77 },
    { 7, 0.83, 775.52 },
    { 5, 4.66, 1577.34 },
    { 4, 1.03, 7.11 },
    { 4, 3.44, 5573.14 },
    { 3, 5.14, 796.30 },
    { 3, 6.05, 5507.55 },
    { 3, 1.19, 242.73 },
    { 3, 6.12, 529.69 },
    { 3, 0.31, 398.15 },
    { 3, 2.28, 553.57 },
    { 2, 4.38, 5223.69 },
    { 2, 3.75, 0.98 },
};
constexpr PeriodicTerm l3[] = {
    { 289, 5.844, 6283.076 },
    { 35, 0, 0 },
    { 17, 5.49, 12566.15 },
    { 3, 5.20, 155.42 },
    { 1, 4.72, 3.52 },
    { 1, 5.30, 18849.23 },
    { 1, 5.97, 242.73 },
};
// With frequency 0 and phase 3.142 the cosine is close to -1, so the first row subtracts a
// constant 114.
constexpr PeriodicTerm l4[] = { { 114, 3.142, 0 }, { 8, 4.13, 6283.08 }, { 1, 3.84, 12566.15 } };
constexpr PeriodicTerm l5[] = { { 1, 3.14, 0 } };

// The sum stays in units of 1e-8 radian; longitude() divides once, after combining all six series.
double series(std::span<const PeriodicTerm> terms, double millennia)
{
    double sum = 0;
    for (const PeriodicTerm& term : terms)
        sum += term.amplitude * std::cos(term.phase + term.frequency * millennia);
    return sum;
}

double sinDegrees(double degrees)
{
    return std::sin(degrees * radiansPerDegree);
}

double cosDegrees(double degrees)
{
    return std::cos(degrees * radiansPerDegree);
}

// Nutation in longitude, in seconds of arc, from its largest terms (good to some 0.05").
double nutationInLongitude(double centuries)
{
    const double t = centuries;
    const double d = 297.85036 + 445267.111480 * t; // moon's elongation from the sun
    const double m = 357.52772 + 35999.050340 * t; // sun's mean anomaly
    const double mm = 134.96298 + 477198.867398 * t; // moon's mean anomaly
    const double f = 93.27191 + 483202.017538 * t; // moon's argument of latitude
    const double omega = 125.04452 - 1934.136261 * t; // longitude of the moon's ascending node
    // Each coefficient is in 0.0001 arcsecond, and the factor of t is its drift per century. At t
    // = 0 omega is 125.04°, its sine 0.8187, so the first term gives about -140816, or -14.08
    // arcseconds.
    const double tenThousandths = (-171996 - 174.2 * t) * sinDegrees(omega)
        + (-13187 - 1.6 * t) * sinDegrees(-2 * d + 2 * f + 2 * omega)
        + (-2274 - 0.2 * t) * sinDegrees(2 * f + 2 * omega) + (2062 + 0.2 * t) * sinDegrees(2 * omega)
        + (1426 - 3.4 * t) * sinDegrees(m) + (712 + 0.1 * t) * sinDegrees(mm)
        + (-517 + 1.2 * t) * sinDegrees(-2 * d + m + 2 * f + 2 * omega)
        + (-386 - 0.4 * t) * sinDegrees(2 * f + omega) - 301 * sinDegrees(mm + 2 * f + 2 * omega)
        + (217 - 0.5 * t) * sinDegrees(-2 * d - m + 2 * f + 2 * omega) - 158 * sinDegrees(-2 * d + mm)
        + (129 + 0.1 * t) * sinDegrees(-2 * d + 2 * f + omega) + 123 * sinDegrees(-mm + 2 * f + 2 * omega);
    return tenThousandths / 10000.0;
}

// The sun's distance in astronomical units, to some 1e-5, enough for the aberration.
double distance(double centuries)
{
    const double meanAnomaly = 357.52911 + 35999.05029 * centuries;
    // At mean anomaly 0 this gives 0.983291, at 180° 1.016707.
    return 1.000140 - 0.016708 * cosDegrees(meanAnomaly) - 0.000141 * cosDegrees(2 * meanAnomaly);
}

double reduced(double degrees)
{
    // fmod keeps the sign of its dividend: -30 stays -30 and then becomes 330, while 750 becomes
    // 30.
    const double remainder = std::fmod(degrees, 360.0);
    return remainder < 0 ? remainder + 360.0 : remainder;
}

} // namespace

double longitude(double julianDate)
{
    const double year = 2000 + (julianDate - j2000) / 365.25;
    // The series run on dynamical time. Leaving out a difference of 64 seconds would shift the
    // result by about 2.6 arcseconds, as the sun covers one in some 24 seconds.
    const double dynamical = julianDate + DeltaT::seconds(year) / 86400.0;
    const double millennia = (dynamical - j2000) / 365250.0;
    const double centuries = millennia * 10;
    const double tau = millennia;
    // Horner's scheme for L0 + L1 * tau + … + L5 * tau^5. In the year 2100 tau is about 0.1, so
    // the higher series count for little.
    const double heliocentric
        = (series(l0, tau)
              + tau
                  * (series(l1, tau)
                      + tau
                          * (series(l2, tau)
                              + tau * (series(l3, tau) + tau * (series(l4, tau) + tau * series(l5, tau))))))
        / 1e8;
    // The sun seen from the Earth lies opposite the Earth seen from the sun. At tau = 0 the
    // constant of l0 alone gives 100.47°, hence 280.47°.
    const double geometric = heliocentric / radiansPerDegree + 180.0;
    const double fk5 = -0.09033 * degreesPerArcsecond;
    // The shift grows as the sun comes nearer: 20.84 arcseconds at a distance of 0.983291, 20.15
    // at 1.016707.
    const double aberration = -20.4898 * degreesPerArcsecond / distance(centuries);
    return reduced(geometric + fk5 + nutationInLongitude(centuries) * degreesPerArcsecond + aberration);
}

double julianDateOfLongitude(double degrees, double nearJulianDate)
{
    constexpr double daysPerDegree = 365.2422 / 360.0;
    constexpr double withinAMillisecond = 1.0 / 86400000.0;
    double julianDate = nearJulianDate;
    // Newton's steps with the mean motion: each one gains about two digits.
    for (int step = 0; step < 10; ++step) {
        double behind = degrees - longitude(julianDate);
        // Takes the shorter way round, between -180° and 180°. For a target of 0 and a longitude
        // of 359, behind is -359, the rounding gives -1, and the result is 1° forward instead of
        // most of a year back.
        behind -= 360.0 * std::round(behind / 360.0);
        const double correction = behind * daysPerDegree;
        julianDate += correction;
        // The correction is applied before this test, so the last one counts too. If ten steps do
        // not get this close, the latest estimate is returned all the same.
        if (std::abs(correction) < withinAMillisecond)
            break;
    }
    return julianDate;
}

} // namespace quorvel::ApparentSun

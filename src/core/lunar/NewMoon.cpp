/*
 * Finds a new moon by counting whole mean lunations from one in January 2000, then correcting the
 * mean instant. `nearestJulianDate` picks the lunation and its mean phase, `periodicTerms`
 * supplies the correction in days, and DeltaT turns the dynamical time into universal time at the
 * end.
 */
#include "core/lunar/NewMoon.h"

#include "core/lunar/DeltaT.h"

#include <cmath>
#include <numbers>

namespace quorvel::NewMoon {
namespace {

double sinDegrees(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180.0);
}

double periodicTerms(double k, double t)
{
    // Scales the larger terms that contain the sun's anomaly `m`, squared where `2 * m` occurs, as
    // the eccentricity of the earth's orbit slowly changes.
    const double e = 1 - 0.002516 * t - 0.0000074 * t * t;
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t * t - 0.00000011 * t * t * t;
    const double mm = 201.5643 + 385.81693528 * k + 0.0107582 * t * t + 0.00001238 * t * t * t
        - 0.000000058 * std::pow(t, 4);
    const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t * t - 0.00000227 * t * t * t
        + 0.000000011 * std::pow(t, 4);
    const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t * t + 0.00000215 * t * t * t;

    // Coefficients are in days, angles in degrees; the first term alone shifts the new moon by up
    // to 9.8 hours.
    double sum = -0.40720 * sinDegrees(mm) + 0.17241 * e * sinDegrees(m) + 0.01608 * sinDegrees(2 * mm)
        + 0.01039 * sinDegrees(2 * f) + 0.00739 * e * sinDegrees(mm - m) - 0.00514 * e * sinDegrees(mm + m)
        + 0.00208 * e * e * sinDegrees(2 * m) - 0.00111 * sinDegrees(mm - 2 * f)
        - 0.00057 * sinDegrees(mm + 2 * f) + 0.00056 * e * sinDegrees(2 * mm + m)
        - 0.00042 * sinDegrees(3 * mm) + 0.00042 * e * sinDegrees(m + 2 * f)
        + 0.00038 * e * sinDegrees(m - 2 * f) - 0.00024 * e * sinDegrees(2 * mm - m)
        - 0.00017 * sinDegrees(omega) - 0.00007 * sinDegrees(mm + 2 * m)
        + 0.00004 * sinDegrees(2 * mm - 2 * f) + 0.00004 * sinDegrees(3 * m)
        + 0.00003 * sinDegrees(mm + m - 2 * f) + 0.00003 * sinDegrees(2 * mm + 2 * f)
        - 0.00003 * sinDegrees(mm + m + 2 * f) + 0.00003 * sinDegrees(mm - m + 2 * f)
        - 0.00002 * sinDegrees(mm - m - 2 * f) - 0.00002 * sinDegrees(3 * mm + m)
        + 0.00002 * sinDegrees(4 * mm);

    struct Planetary {
        double coefficient, base, perLunation;
    };
    // Small corrections, also in days: the largest is about 28 seconds. `base` is in degrees and
    // `perLunation` in degrees per lunation.
    static constexpr Planetary planetary[] = {
        { 0.000325, 299.77, 0.107408 },
        { 0.000165, 251.88, 0.016321 },
        { 0.000164, 251.83, 26.651886 },
        { 0.000126, 349.42, 36.412478 },
        { 0.000110, 84.66, 18.206239 },
        { 0.000062, 141.74, 53.303771 },
        { 0.000060, 207.14, 2.453732 },
        { 0.000056, 154.84, 7.306860 },
        { 0.000047, 34.52, 27.261239 },
        { 0.000042, 207.19, 0.121824 },
        { 0.000040, 291.34, 1.844379 },
        { 0.000037, 161.72, 24.198154 },
        { 0.000035, 239.56, 25.513099 },
        { 0.000023, 331.55, 3.592518 },
    };
    for (const Planetary& term : planetary) {
        double argument = term.base + term.perLunation * k;
        // Only the first entry has a quadratic part, so it must stay first. The address test works
        // because `term` is a reference into the array; a copy would never match.
        if (&term == &planetary[0])
            argument -= 0.009173 * t * t;
        sum += term.coefficient * sinDegrees(argument);
    }
    return sum;
}

} // namespace

double nearestJulianDate(double julianDate)
{
    constexpr double meanLunation = 29.530588861;
    // `k` must be whole, as fractions stand for other phases; it is negative before 2000. For
    // 2451580 the quotient is about 1.01, so `k` is 1.
    const double k = std::round((julianDate - 2451550.09766) / meanLunation);
    // About 1236.85 lunations make a century, so `t` is in Julian centuries from 2000.
    const double t = k / 1236.85;
    const double meanPhase = 2451550.09766 + meanLunation * k + 0.00015437 * t * t - 0.000000150 * t * t * t
        + 0.00000000073 * std::pow(t, 4);
    const double dynamical = meanPhase + periodicTerms(k, t);
    // A rough decimal year is enough, because the time difference changes by little within a year.
    const double year = 2000 + (dynamical - 2451545.0) / 365.25;
    // Seconds become days before the subtraction, since Julian dates count days.
    return dynamical - DeltaT::seconds(year) / 86400.0;
}

} // namespace quorvel::NewMoon

/*
 * Approximates how far dynamical time runs ahead of universal time with one polynomial per span of
 * years. The spans are tested in ascending order, so each test needs only its upper bound, and `t`
 * counts years from a reference year of that span. The result can be negative: -2.79 at 1900.
 */
#include "core/lunar/DeltaT.h"

namespace quorvel::DeltaT {

double seconds(double year)
{
    if (year < 1900) {
        const double t = year - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * t * t * t * t
            + t * t * t * t * t / 233174;
    }
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t
            + 0.00002373599 * t * t * t * t * t;
    }
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // Here `u` counts centuries. At 2050 it is 2.3, giving about 93 seconds, where the previous
    // polynomial also ends.
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

} // namespace quorvel::DeltaT

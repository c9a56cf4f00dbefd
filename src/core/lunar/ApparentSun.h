#pragma once

namespace quorvel {

// The sun's apparent geocentric longitude, precise to about a second of arc (some 25 seconds of
// time) over the 20th and 21st centuries: the Earth's heliocentric longitude from the main
// periodic terms of the VSOP87 theory, corrected to the FK5 frame, for nutation and for aberration.
// Precise enough to tell on which day a solar term begins unless it begins within a minute of
// midnight.
namespace ApparentSun {
// Degrees in [0, 360) at a Julian date in universal time.
double longitude(double julianDate);
// The Julian date (universal time) within some 180 days of `nearJulianDate` at which the
// longitude reaches `degrees`.
double julianDateOfLongitude(double degrees, double nearJulianDate);
} // namespace ApparentSun

} // namespace quorvel

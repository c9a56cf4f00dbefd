#pragma once

namespace quorvel {

// The difference between dynamical time, in which the motions of the sun and moon are computed,
// and universal time, on which clocks run.
namespace DeltaT {
// Seconds at a decimal Gregorian year (Espenak and Meeus polynomials, 1860 to 2150).
double seconds(double year);
} // namespace DeltaT

} // namespace quorvel

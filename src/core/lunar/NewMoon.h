#pragma once

#include <QtGlobal>

namespace quorvel {

// The instant of a true new moon by Meeus's method of mean phase plus periodic terms (accurate
// to well under a minute for the 20th and 21st centuries).
namespace NewMoon {
// Julian date (universal time) of the new moon nearest the given Julian date.
double nearestJulianDate(double julianDate);
} // namespace NewMoon

} // namespace quorvel

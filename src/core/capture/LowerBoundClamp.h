#pragma once

#include <algorithm>

namespace quorvel {

// Like std::clamp, but defined for an empty range (a selection larger than its screen): the
// lower bound wins there instead of the result being undefined.
inline double lowerBoundClamp(double value, double low, double high)
{
    return low > high ? low : std::min(std::max(value, low), high);
}

} // namespace quorvel

#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace quorvel {

// Whole numbers from point or pixel values: halves away from zero, NaN as 0, and values
// beyond the target type (only from nonsense input) pinned to its range instead of overflowing.
template <typename Whole> Whole roundedWhole(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<Whole>::max()))
        return std::numeric_limits<Whole>::max();
    if (rounded <= double(std::numeric_limits<Whole>::min()))
        return std::numeric_limits<Whole>::min();
    return Whole(rounded);
}

} // namespace quorvel

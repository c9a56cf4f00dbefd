#pragma once

#include "core/actions/EnumCases.h"

#include <array>

namespace quorvel {

// Which physical key of a modifier family was tapped. Stored and written to JSON by case name.
enum class DoubleTapSide { left, right };

template <> struct EnumCases<DoubleTapSide> {
    static constexpr std::array<EnumCase<DoubleTapSide>, 2> cases { {
        { DoubleTapSide::left, "left" },
        { DoubleTapSide::right, "right" },
    } };
};

} // namespace quorvel

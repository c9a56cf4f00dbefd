#pragma once

#include "core/settings/StoredChoice.h"

#include <array>

namespace quorvel {

// The appearance setting. The application only has a dark appearance, so whatever is stored
// reads as dark (choiceFromStored), while fromStoredName accepts exactly "dark".
enum class AppearancePreference { dark };

template <> struct EnumCases<AppearancePreference> {
    static constexpr std::array<EnumCase<AppearancePreference>, 1> cases { {
        { AppearancePreference::dark, "dark" },
    } };
};

template <> struct ChoiceFallback<AppearancePreference> {
    static constexpr AppearancePreference value = AppearancePreference::dark;
};

} // namespace quorvel

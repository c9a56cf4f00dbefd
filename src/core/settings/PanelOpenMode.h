#pragma once

#include "core/settings/StoredChoice.h"

#include <array>

namespace quorvel {

// What the panel shows first when its hotkey opens it.
enum class PanelOpenMode { keyGrid, search };

template <> struct EnumCases<PanelOpenMode> {
    static constexpr std::array<EnumCase<PanelOpenMode>, 2> cases { {
        { PanelOpenMode::keyGrid, "keyGrid" },
        { PanelOpenMode::search, "search" },
    } };
};

template <> struct ChoiceFallback<PanelOpenMode> {
    static constexpr PanelOpenMode value = PanelOpenMode::keyGrid;
};

} // namespace quorvel

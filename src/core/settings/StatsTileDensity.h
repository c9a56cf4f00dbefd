/*
 * Ties the three tile widths to their stored texts, with full as the fallback; SettingsModel can
 * store compact for a display with a notch while no density is set.
 */
#pragma once

#include "core/settings/StoredChoice.h"

#include <array>

namespace quorvel {

// How wide the menu-bar statistics tile is drawn.
enum class StatsTileDensity { full, compact, minimal };

template <> struct EnumCases<StatsTileDensity> {
    static constexpr std::array<EnumCase<StatsTileDensity>, 3> cases { {
        { StatsTileDensity::full, "full" },
        { StatsTileDensity::compact, "compact" },
        { StatsTileDensity::minimal, "minimal" },
    } };
};

template <> struct ChoiceFallback<StatsTileDensity> {
    static constexpr StatsTileDensity value = StatsTileDensity::full;
};

} // namespace quorvel

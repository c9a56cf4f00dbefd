#pragma once

#include "core/actions/EnumCases.h"

#include <array>

namespace quorvel {

// A modifier key that can act as a trigger modifier, stored by case name. The stored names
// keep the original key names; on Linux control stands for Super, option for Alt, shift for
// Shift and command for Ctrl (ModifierDisplay gives what users see).
enum class GlobalTriggerModifier { control, option, shift, command };

template <> struct EnumCases<GlobalTriggerModifier> {
    static constexpr std::array<EnumCase<GlobalTriggerModifier>, 4> cases { {
        { GlobalTriggerModifier::control, "control" },
        { GlobalTriggerModifier::option, "option" },
        { GlobalTriggerModifier::shift, "shift" },
        { GlobalTriggerModifier::command, "command" },
    } };
};

namespace GlobalTriggerModifiers {
// The fixed order in which modifiers are listed and entry chords are registered.
inline constexpr std::array<GlobalTriggerModifier, 4> displayOrder = allCases<GlobalTriggerModifier>();
} // namespace GlobalTriggerModifiers

} // namespace quorvel

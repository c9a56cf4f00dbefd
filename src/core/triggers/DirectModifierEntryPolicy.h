#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/ModifierFlags.h"

#include <optional>

namespace quorvel {

// Whether a key event was made with exactly one of the selected trigger modifiers.
namespace DirectModifierEntryPolicy {

// The event's flags reduced to the four trigger-modifier bits when they equal one entry set
// of the selection; nothing otherwise. Caps Lock, fn, keypad and device-dependent bits never
// stop a match.
std::optional<ModifierFlagWord> matchingEntryFlags(
    ModifierFlagWord eventFlags, GlobalTriggerModifierSet selectedModifiers);

} // namespace DirectModifierEntryPolicy

} // namespace quorvel

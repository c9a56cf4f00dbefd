/*
 * Masks the event's flags and looks for an entry set with the same bits.
 */
#include "core/triggers/DirectModifierEntryPolicy.h"

namespace quorvel::DirectModifierEntryPolicy {

std::optional<ModifierFlagWord> matchingEntryFlags(
    ModifierFlagWord eventFlags, GlobalTriggerModifierSet selectedModifiers)
{
    const ModifierFlagWord reduced = eventFlags & ModifierFlags::triggerModifiers;
    for (const GlobalTriggerModifierSet& entry : selectedModifiers.independentEntrySets()) {
        // Equality, not containment: one more trigger modifier held down prevents the match.
        if (reduced == ModifierFlags::flags(entry))
            return reduced;
    }
    return std::nullopt;
}

} // namespace quorvel::DirectModifierEntryPolicy

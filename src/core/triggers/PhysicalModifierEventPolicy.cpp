/*
 * Looks for a left or right key in the flags before it asks for the live key state.
 */
#include "core/triggers/PhysicalModifierEventPolicy.h"

#include "core/triggers/ModifierSideBits.h"

namespace quorvel::PhysicalModifierEventPolicy {

bool isPhysicalPress(
    GlobalTriggerModifier modifier, ModifierFlagWord rawFlags, const KeyStateProbe& keyStateIsDown)
{
    const ModifierSideBits::Bits bits = ModifierSideBits::of(modifier);
    // For shift the mask is 0x2 | 0x4 = 0x6; both sides at once also count.
    if ((rawFlags & (bits.left | bits.right)) != 0)
        return true;
    // Calling an empty std::function would throw.
    if (!keyStateIsDown)
        return false;
    return keyStateIsDown(bits.leftKeyCode) || keyStateIsDown(bits.rightKeyCode);
}

} // namespace quorvel::PhysicalModifierEventPolicy

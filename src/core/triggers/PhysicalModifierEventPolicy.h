#pragma once

#include "core/triggers/GlobalTriggerModifier.h"
#include "core/triggers/ModifierFlags.h"

#include <functional>

namespace quorvel {

// Tells a physical press of a modifier key from a flag change no key made.
namespace PhysicalModifierEventPolicy {

using KeyStateProbe = std::function<bool(quint16 keyCode)>;

// Physical when the flags carry a left or right bit of the modifier; otherwise when the probe
// reports one of its two keys down (asked left key first).
bool isPhysicalPress(
    GlobalTriggerModifier modifier, ModifierFlagWord rawFlags, const KeyStateProbe& keyStateIsDown);

} // namespace PhysicalModifierEventPolicy

} // namespace quorvel

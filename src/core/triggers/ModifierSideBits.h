#pragma once

#include "core/triggers/DoubleTapSide.h"
#include "core/triggers/GlobalTriggerModifier.h"
#include "core/triggers/ModifierFlags.h"

#include <optional>

namespace quorvel {

// The device-dependent bits of the flag word that tell the left key of a modifier from the
// right one, and the key codes the flag word's modifiers are read from when those bits are
// missing (the historical virtual key codes the flag word comes with).
namespace ModifierSideBits {

struct Bits {
    ModifierFlagWord left;
    ModifierFlagWord right;
    quint16 leftKeyCode;
    quint16 rightKeyCode;
};

constexpr Bits of(GlobalTriggerModifier modifier)
{
    switch (modifier) {
    case GlobalTriggerModifier::control:
        return { 0x1, 0x2000, 59, 62 };
    case GlobalTriggerModifier::option:
        return { 0x20, 0x40, 58, 61 };
    case GlobalTriggerModifier::shift:
        return { 0x2, 0x4, 56, 60 };
    case GlobalTriggerModifier::command:
        return { 0x8, 0x10, 55, 54 };
    }
    return { 0, 0, 0, 0 };
}

// Left when only the left bit is set, right when only the right one; nothing otherwise.
constexpr std::optional<DoubleTapSide> side(GlobalTriggerModifier modifier, ModifierFlagWord rawFlags)
{
    const Bits bits = of(modifier);
    const bool left = (rawFlags & bits.left) != 0;
    const bool right = (rawFlags & bits.right) != 0;
    if (left == right)
        return std::nullopt;
    return left ? DoubleTapSide::left : DoubleTapSide::right;
}

} // namespace ModifierSideBits

} // namespace quorvel

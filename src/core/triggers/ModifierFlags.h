#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QtGlobal>

namespace quorvel {

// The raw modifier flag word of a key event. The platform adapters translate their own
// modifier state into these bits so that the trigger logic never sees a toolkit type.
using ModifierFlagWord = quint64;

namespace ModifierFlags {

inline constexpr ModifierFlagWord capsLock = 0x10000;
inline constexpr ModifierFlagWord shift = 0x20000;
inline constexpr ModifierFlagWord control = 0x40000;
inline constexpr ModifierFlagWord option = 0x80000;
inline constexpr ModifierFlagWord command = 0x100000;
inline constexpr ModifierFlagWord numericPad = 0x200000;
inline constexpr ModifierFlagWord help = 0x400000;
inline constexpr ModifierFlagWord function = 0x800000;

// The four device-independent bits that can make up a trigger chord.
inline constexpr ModifierFlagWord triggerModifiers = shift | control | option | command;

constexpr ModifierFlagWord flag(GlobalTriggerModifier modifier)
{
    switch (modifier) {
    case GlobalTriggerModifier::control:
        return control;
    case GlobalTriggerModifier::option:
        return option;
    case GlobalTriggerModifier::shift:
        return shift;
    case GlobalTriggerModifier::command:
        return command;
    }
    return 0;
}

constexpr ModifierFlagWord flags(GlobalTriggerModifierSet modifiers)
{
    ModifierFlagWord word = 0;
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
        if (modifiers.contains(modifier))
            word |= flag(modifier);
    }
    return word;
}

} // namespace ModifierFlags

} // namespace quorvel

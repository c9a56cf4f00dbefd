#pragma once

#include "core/triggers/GlobalTriggerModifier.h"

#include <QString>

namespace quorvel {

// What users see for a trigger modifier. The stored names are kept from the original key
// layout; on Linux the roles map control to Super, option to Alt, shift to Shift and command
// to Ctrl, so every label and glyph in the application comes from here.
namespace ModifierDisplay {

// "Super", "Alt", "Shift", "Ctrl".
QString name(GlobalTriggerModifier modifier);
// One-character symbols for compact hints: "❖", "⎇", "⇧", "⎈".
QString glyph(GlobalTriggerModifier modifier);

} // namespace ModifierDisplay

} // namespace quorvel

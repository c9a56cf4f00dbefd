/*
 * Gives each trigger modifier the key name and the symbol that users see for it.
 */
#include "core/triggers/ModifierDisplay.h"

namespace quorvel::ModifierDisplay {

QString name(GlobalTriggerModifier modifier)
{
    switch (modifier) {
    case GlobalTriggerModifier::control:
        return QStringLiteral("Super");
    case GlobalTriggerModifier::option:
        return QStringLiteral("Alt");
    case GlobalTriggerModifier::shift:
        return QStringLiteral("Shift");
    case GlobalTriggerModifier::command:
        return QStringLiteral("Ctrl");
    }
    // Reached only by a value outside the four modifiers.
    return {};
}

QString glyph(GlobalTriggerModifier modifier)
{
    // The roles here must match those in name: control is labelled Super there, so its symbol must
    // stand for the Super key as well.
    switch (modifier) {
    case GlobalTriggerModifier::control:
        return QStringLiteral("\u2756");
    case GlobalTriggerModifier::option:
        return QStringLiteral("\u2387");
    case GlobalTriggerModifier::shift:
        return QStringLiteral("\u21E7");
    case GlobalTriggerModifier::command:
        return QStringLiteral("\u2388");
    }
    return {};
}

} // namespace quorvel::ModifierDisplay

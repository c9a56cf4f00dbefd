#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QString>

namespace quorvel {

// The hint texts under the key grid, in the current language.
namespace PanelHintComposer {

// How the panel is summoned: the search chord when it is on, else a tap of the trigger
// modifiers, else any global hotkey.
QString summonSegment(
    const GlobalTriggerModifierSet& triggerModifiers, bool modifierTapOpensPanel, bool spotlightStyleHotkey);
QString commandLayerSegment();

} // namespace PanelHintComposer
} // namespace quorvel

#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"

#include <functional>
#include <memory>

namespace quorvel {

class EscapeKeyWatch;
class HotkeyService;
class InjectedKeyLedger;
class KeyboardInputSources;
class ModifierDoubleTapMonitoring;
class ModifierTapMonitoring;
class PanelActivation;

// The keyboard as the global keys and the panel see it: chords, modifier taps, the panel's
// activation and the input sources. Main thread.
class InputPlatform {
public:
    virtual ~InputPlatform() = default;

    virtual std::unique_ptr<HotkeyService> makeHotkeyService() = 0;
    virtual std::unique_ptr<ModifierTapMonitoring> makeModifierTapMonitor() = 0;
    // `excludedModifiers`: the modifiers whose single tap already does something.
    virtual std::unique_ptr<ModifierDoubleTapMonitoring> makeDoubleTapMonitor(
        std::function<GlobalTriggerModifierSet()> excludedModifiers)
        = 0;
    virtual std::shared_ptr<PanelActivation> panelActivation() = 0;
    virtual std::shared_ptr<KeyboardInputSources> inputSources() = 0;
    // Whether the key is held right now, for badges that never take the focus; an empty
    // function when that cannot be known.
    virtual std::function<bool()> escapeKeyProbe() = 0;
    // Escape presses anywhere, for a countdown that a tap of the key cancels.
    virtual std::unique_ptr<EscapeKeyWatch> makeEscapeKeyWatch() = 0;
    // Keys this application types itself: whatever injects keys notes them here, and the
    // modifier gestures leave them out.
    virtual std::shared_ptr<InjectedKeyLedger> injectedKeyLedger() = 0;
};

} // namespace quorvel

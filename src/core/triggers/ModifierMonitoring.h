#pragma once

#include "core/triggers/DoubleTapSide.h"
#include "core/triggers/GlobalTriggerModifier.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <functional>
#include <optional>

namespace quorvel {

// Watches the trigger modifiers for a single tap (pressed and released alone within the
// maximum tap time). Callbacks arrive on the main thread.
class ModifierTapMonitoring {
public:
    virtual ~ModifierTapMonitoring() = default;
    // False when the session offers no way to watch modifiers.
    virtual bool start(
        GlobalTriggerModifierSet modifiers, double maximumTapSeconds, std::function<void()> onTap)
        = 0;
    virtual void stop() = 0;
    // An own hotkey fired: the modifier being held is part of a chord, not a tap.
    virtual void noteOwnHotkeyFired() { }
};

// Watches every modifier for a double tap, reporting the family and, when known, the side.
class ModifierDoubleTapMonitoring {
public:
    using Callback = std::function<void(GlobalTriggerModifier family, std::optional<DoubleTapSide> side)>;
    virtual ~ModifierDoubleTapMonitoring() = default;
    virtual bool start(Callback onDoubleTap) = 0;
    virtual void stop() = 0;
    virtual void resetDetectors() { }
};

class UnavailableModifierTapMonitor final : public ModifierTapMonitoring {
public:
    bool start(GlobalTriggerModifierSet, double, std::function<void()>) override { return false; }
    void stop() override { }
};

class UnavailableModifierDoubleTapMonitor final : public ModifierDoubleTapMonitoring {
public:
    bool start(Callback) override { return false; }
    void stop() override { }
};

} // namespace quorvel

#pragma once

#include "core/triggers/ModifierDoubleTapRecognizer.h"
#include "core/triggers/ModifierMonitoring.h"
#include "platform/x11/X11ModifierInputSource.h"

#include <memory>
#include <optional>

namespace quorvel {

// Double taps of any modifier on X11, from the shared raw input source. `excludedModifiers`
// names the modifiers whose press cancels detection (the one a single tap opens the panel with).
class X11ModifierDoubleTapMonitor final : public ModifierDoubleTapMonitoring,
                                          private X11ModifierInputSource::Observer {
public:
    X11ModifierDoubleTapMonitor(std::shared_ptr<X11ModifierInputSource> source,
        ModifierDoubleTapRecognizer::ExcludedModifiers excludedModifiers);
    ~X11ModifierDoubleTapMonitor() override;

    bool start(Callback onDoubleTap) override;
    void stop() override;
    void resetDetectors() override;

private:
    void modifierFlagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown) override;
    void otherKeyInput() override;
    void pointerInput() override;

    std::shared_ptr<X11ModifierInputSource> m_source;
    ModifierDoubleTapRecognizer::ExcludedModifiers m_excludedModifiers;
    std::optional<ModifierDoubleTapRecognizer> m_recognizer;
};

} // namespace quorvel

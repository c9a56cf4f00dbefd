/*
 * Turns the shared stream of raw modifier events into tap callbacks, from start until stop or
 * destruction. The observer base is private, so outside code sees only the monitoring interface.
 */
#pragma once

#include "core/triggers/ModifierMonitoring.h"
#include "core/triggers/ModifierTapRecognizer.h"
#include "platform/x11/X11ModifierInputSource.h"

#include <QTimer>

#include <memory>
#include <optional>

namespace quorvel {

// Single taps of the selected trigger modifiers on X11, from the shared raw input source.
class X11ModifierTapMonitor final : public ModifierTapMonitoring, private X11ModifierInputSource::Observer {
public:
    explicit X11ModifierTapMonitor(std::shared_ptr<X11ModifierInputSource> source);
    ~X11ModifierTapMonitor() override;

    bool start(
        GlobalTriggerModifierSet modifiers, double maximumTapSeconds, std::function<void()> onTap) override;
    void stop() override;
    void noteOwnHotkeyFired() override;

private:
    void modifierFlagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown) override;
    void otherKeyInput() override;
    void pointerInput() override;

    // The source may outlive this monitor, which therefore has to take itself off the observer
    // list before it goes.
    std::shared_ptr<X11ModifierInputSource> m_source;
    // Empty unless started. Its hooks point back to this monitor, using the timer and callback
    // below.
    std::optional<ModifierTapRecognizer> m_recognizer;
    std::function<void()> m_onTap;
    QTimer m_resolution;
};

} // namespace quorvel

#pragma once

#include "core/capture/TransientCaptureInput.h"
#include "platform/x11/X11ModifierInputSource.h"
#include "platform/x11/X11TransientWindowInventory.h"

#include <QHash>

#include <memory>

namespace quorvel {

// The menu pre-freeze's view of an X11 desktop: XInput 2 raw keys and buttons from the shared
// raw-event connection (they arrive while a menu holds the grabs), the held modifiers as role
// bits, and the transient windows of the window list. Keys and buttons of the XTEST device
// count only when `acceptSynthetic` is set (end-to-end tests drive the desktop with xdotool).
class X11TransientCaptureInput final : public TransientCaptureInput,
                                       private X11ModifierInputSource::Observer {
public:
    X11TransientCaptureInput(std::shared_ptr<X11ModifierInputSource> source, bool acceptSynthetic);
    ~X11TransientCaptureInput() override;

    bool start(Handlers handlers) override;
    void stop() override;
    QSet<quint32> currentTransientWindowIDs() override { return m_inventory.currentWindowIDs(); }
    bool otherMenuOpen() override { return m_inventory.otherMenuShown(); }
    bool keyboardGrabbedElsewhere() override { return m_source->keyboardGrabbedElsewhere(); }

private:
    void modifierFlagsChanged(ModifierFlagWord, double, bool) override { }
    void otherKeyInput() override { }
    void pointerInput() override { }
    void rawKey(quint32 keyCode, bool down, bool synthetic) override;
    void rawButton(quint32 button, bool down, bool synthetic) override;
    ModifierFlagWord heldFlags() const;

    std::shared_ptr<X11ModifierInputSource> m_source;
    const bool m_acceptSynthetic;
    X11TransientWindowInventory m_inventory;
    Handlers m_handlers;
    bool m_started = false;
    QHash<quint32, ModifierFlagWord> m_heldModifiers;
};

} // namespace quorvel

#pragma once

#include "core/shell/EscapeKeyWatch.h"
#include "platform/x11/X11ModifierInputSource.h"

#include <memory>

namespace quorvel {

// Escape presses read from the raw key events the gesture monitors already receive: they
// arrive whichever window has the focus or holds a grab, and a tap too short for any poll of
// the keymap to see is one press and one release there. Escape is the key at its physical
// place, like the global chords. Main thread.
class X11EscapeKeyWatch final : public EscapeKeyWatch, private X11ModifierInputSource::Observer {
    Q_OBJECT

public:
    explicit X11EscapeKeyWatch(std::shared_ptr<X11ModifierInputSource> source, QObject* parent = nullptr);
    ~X11EscapeKeyWatch() override;

    void start() override;
    void stop() override;

private:
    void modifierFlagsChanged(ModifierFlagWord, double, bool) override { }
    void otherKeyInput() override { }
    void pointerInput() override { }
    void rawKey(quint32 keyCode, bool down, bool synthetic) override;

    std::shared_ptr<X11ModifierInputSource> m_source;
};

} // namespace quorvel

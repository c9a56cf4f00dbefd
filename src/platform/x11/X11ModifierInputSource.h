#pragma once

#include "core/triggers/EventTimeline.h"
#include "core/triggers/InjectedKeyLedger.h"
#include "core/triggers/ModifierFlags.h"

#include <QList>
#include <QSet>

#include <memory>
#include <optional>

namespace quorvel {

class X11Connection;

// Every key and pointer button of the desktop, as XInput 2 raw events read on a private
// connection (they arrive whichever window has focus). Modifier keys become the flag word the
// gesture recognizers read, with left and right bits by physical key; every other key and
// button is "other input". Events are timed by the server's stamps, so a stall of this process
// neither lengthens a tap nor shortens a hold. Keys of the XTEST device count like any other
// (a remote desktop or a shared keyboard types through it), except the ones this application
// injected itself, which carry no left or right bit and so never count as a physical press;
// the test hook accepts even those. Main thread only.
class X11ModifierInputSource {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void modifierFlagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown) = 0;
        virtual void otherKeyInput() = 0;
        virtual void pointerInput() = 0;
        // Every key and button as it came, with whether the XTEST device sent it.
        virtual void rawKey(quint32 keyCode, bool down, bool synthetic)
        {
            (void)keyCode, (void)down, (void)synthetic;
        }
        virtual void rawButton(quint32 button, bool down, bool synthetic)
        {
            (void)button, (void)down, (void)synthetic;
        }
    };

    // Nothing when no X server answers or it lacks XInput 2.2.
    static std::shared_ptr<X11ModifierInputSource> create(
        bool acceptSyntheticModifiers, std::shared_ptr<InjectedKeyLedger> ownInjections);
    ~X11ModifierInputSource();

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);
    // The role and side bits a modifier key sets; nothing for other keys.
    static std::optional<ModifierFlagWord> modifierKeyFlags(quint32 keyCode);
    // Seconds on the monotonic clock of this process.
    static double now();
    // The server's stamp of the latest event, in the seconds of the flag changes.
    double latestEventTime() const { return m_timeline.latest(); }
    // True when another client holds the keyboard grabbed (a menu, a screen locker), so a
    // gesture must not open anything. Asks the server once.
    bool keyboardGrabbedElsewhere() const;

private:
    struct HeldModifier {
        ModifierFlagWord flags;
        bool physical;
    };

    X11ModifierInputSource(std::unique_ptr<X11Connection> connection, quint8 inputOpcode,
        bool acceptSyntheticModifiers, std::shared_ptr<InjectedKeyLedger> ownInjections);
    void readSyntheticDevices();
    void handleEvent(void* event);
    void reportRaw(quint16 eventType, quint32 detail, bool synthetic);
    void handleKey(quint32 keyCode, bool down, bool ownInjection, double at);
    void handleButton(quint32 button, bool down);
    ModifierFlagWord flagWord() const;

    std::unique_ptr<X11Connection> m_connection;
    quint8 m_inputOpcode;
    bool m_acceptSyntheticModifiers;
    std::shared_ptr<InjectedKeyLedger> m_ownInjections;
    EventTimeline m_timeline;
    QSet<quint16> m_syntheticDevices;
    QHash<quint32, HeldModifier> m_heldModifiers;
    QSet<quint32> m_heldKeys;
    QSet<quint32> m_heldButtons;
    QList<Observer*> m_observers;
};

} // namespace quorvel

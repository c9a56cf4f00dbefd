#pragma once

#include "core/triggers/HotkeyService.h"

#include <QHash>
#include <QMap>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class X11Connection;
class X11KeyboardHandoff;
class X11KeyboardWatchdog;

// Global chords as passive key grabs on the root window. Keys are physical US positions, so a
// chord stays on its key under any layout. Each chord is grabbed with every combination of Num
// Lock, Caps Lock and Scroll Lock so that the lock state never disables it; a grab another
// client already holds (BadAccess) refuses the chord and undoes its partial grabs. Chords are
// grabbed again after the keyboard mapping changes (the modifier bits of Super, Alt and the
// locks may move). An auto-repeating key fires once per physical press. The chords that open
// the panel freeze the keyboard at their press; when the panel then waits for the focus, the
// service holds the keyboard and hands the panel every key typed meanwhile, so that nothing typed
// right after the chord reaches the application the user came from. Should this thread stall
// meanwhile, the keyboard watchdog lets the keyboard go after a moment; should the process be
// stopped, the keyboard guard ends the connection, and a new one takes over. Main thread only.
class X11HotkeyService final : public HotkeyService {
public:
    static constexpr const char* chordRefusedText
        = "Could not register one Quorvel shortcut. Choose another shortcut in a later settings build.";

    // Nothing when no X server answers. The hand-off is shared with the panel's activation.
    static std::unique_ptr<X11HotkeyService> create(
        std::shared_ptr<X11KeyboardHandoff> handoff, std::shared_ptr<X11KeyboardWatchdog> watchdog);
    ~X11HotkeyService() override;

    void setCallback(Callback callback) override { m_callback = std::move(callback); }
    void registerPanelHotkey() override;
    void registerCaptureModeHotkey() override;
    void unregisterCaptureModeHotkey() override;
    QList<GlobalTriggerModifierSet> setSearchHotkeys(bool enabled) override;
    QList<DirectHotkeyRequest> setDirectKeyHotkeys(const QList<DirectHotkeyRequest>& requests) override;

    // Told the moment a grabbed key press is read, before it is dispatched, with the X server's
    // time stamp of the press in milliseconds (timing diagnostics).
    void setPressObserver(std::function<void(quint32 serverTime)> observer) override
    {
        m_pressObserver = std::move(observer);
    }
    std::optional<HotkeyAction> chordOfKeyPress(
        quint32 nativeKeyCode, quint32 nativeModifiers) const override;

private:
    struct Chord {
        quint8 keyCode;
        GlobalTriggerModifierSet modifiers;
        HotkeyAction action;
    };
    struct KeyState {
        bool isDown = false;
        std::optional<quint32> releasedAt;
    };
    struct Masks {
        quint16 super = 0;
        quint16 alt = 0;
        quint16 numLock = 0;
        quint16 scrollLock = 0;
    };

    X11HotkeyService(std::unique_ptr<X11Connection> connection, std::shared_ptr<X11KeyboardHandoff> handoff,
        std::shared_ptr<X11KeyboardWatchdog> watchdog);
    // The watchdog let the keyboard go while this thread stalled: nothing is held any more.
    void keyboardLetGo();
    void forgetHold();

    quint16 modifierMask(GlobalTriggerModifierSet modifiers) const;
    QList<quint16> lockCombinations() const;
    // False when the server refused any combination; nothing stays grabbed then.
    bool grab(const Chord& chord);
    void ungrab(const Chord& chord);
    bool registerChord(quint32 id, const Chord& chord);
    void unregister(quint32 id);
    void registerFixedChord(quint32 id, const Chord& chord);
    void readModifierMasks();
    // Serves the events of m_connection and lets the watchdog watch its freezes.
    void adoptConnection();
    // The keyboard guard ended the connection while this process was stopped: a new one takes
    // over every chord.
    void reconnect();
    // Every chord grabbed afresh, under the current modifier bits; one that can no longer be
    // grabbed is dropped, as a refused one would be.
    void grabChordsAgain();
    void handleEvent(void* event);
    void handleKeyPress(quint8 keyCode, quint16 state, quint32 serverTime);
    // The registered chord of a press, whatever lock keys are on; null when none.
    const Chord* chordAt(quint8 keyCode, quint16 state) const;
    bool isChord(quint8 keyCode, quint16 state) const { return chordAt(keyCode, state) != nullptr; }
    // A key the panel's grab caught (see X11KeyboardHandoff::offerKey).
    bool takeKeyFromPanelGrab(void* event);
    // After a press: hold the keyboard for the panel that waits, else let it go on. `letGo`: the
    // watchdog let go of the press's hold meanwhile.
    void holdOrReleaseKeyboard(bool letGo);
    // The keyboard is this service's: its keys go to `window` until the hold ends.
    void holdFor(quint32 window);
    // Tells the watchdog the keyboard is held (frozen or grabbed) for `waitingWindow`, if any.
    void hold(quint32 waitingWindow);
    void forwardKey(void* event);
    void stopForwarding();
    // The grab has ended: the keys it brought here are handed to the panel, then the hold is over.
    void handOnHeldKeys();

    std::unique_ptr<X11Connection> m_connection;
    std::shared_ptr<X11KeyboardHandoff> m_handoff;
    std::shared_ptr<X11KeyboardWatchdog> m_watchdog;
    Masks m_masks;
    QMap<quint32, Chord> m_chords;
    QHash<quint8, KeyState> m_keys;
    Callback m_callback;
    std::function<void(quint32 serverTime)> m_pressObserver;
    quint64 m_holds = 0; // holds so far: names the one a let-go is about
    quint32 m_forwardTarget = 0; // the panel's window while the keyboard is held for it
    QTimer m_forwardLimit;
    bool m_handlingEvent = false;
    QTimer m_forwardQuiet;
    bool m_stopWhenQuiet = false; // the panel has the focus; the hold ends at the next quiet moment
};

} // namespace quorvel

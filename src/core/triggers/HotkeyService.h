#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/HotkeyAction.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace quorvel {

// One direct key to register as a global chord with one set of trigger modifiers.
struct DirectHotkeyRequest {
    QString key;
    GlobalTriggerModifierSet modifiers;

    friend bool operator==(const DirectHotkeyRequest&, const DirectHotkeyRequest&) = default;
};

// A chord the system refused; `what()` is the user's text.
class HotkeyRegistrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system-wide chords of the application: the panel chord, the capture-mode chord, the
// search chord and the global direct keys. The callback receives each fired chord's action on
// the main thread.
class HotkeyService {
public:
    using Callback = std::function<void(const HotkeyAction&)>;

    virtual ~HotkeyService() = default;

    virtual void setCallback(Callback callback) = 0;
    // Both do nothing when already registered; they throw HotkeyRegistrationError on refusal.
    virtual void registerPanelHotkey() = 0;
    virtual void registerCaptureModeHotkey() = 0;
    virtual void unregisterCaptureModeHotkey() = 0;
    // Replace the previous registrations; return the modifier sets / requests refused.
    virtual QList<GlobalTriggerModifierSet> setSearchHotkeys(bool enabled) = 0;
    virtual QList<DirectHotkeyRequest> setDirectKeyHotkeys(const QList<DirectHotkeyRequest>& requests) = 0;
    // Told the moment a grabbed key press is read, before it is dispatched, with the window
    // system's time stamp of the press in milliseconds (timing diagnostics).
    virtual void setPressObserver(std::function<void(quint32 serverTime)> observer) { (void)observer; }
    // A key press that reached one of this application's windows, with the window system's own
    // key code and modifier state: the action of the registered chord it forms, or nothing.
    // While a window of ours holds the keyboard (the capture overlay, the colour picker) the
    // chords cannot fire by themselves; their presses arrive there instead.
    virtual std::optional<HotkeyAction> chordOfKeyPress(quint32 nativeKeyCode, quint32 nativeModifiers) const
    {
        (void)nativeKeyCode;
        (void)nativeModifiers;
        return std::nullopt;
    }

protected:
    HotkeyService() = default;
    HotkeyService(const HotkeyService&) = default;
    HotkeyService& operator=(const HotkeyService&) = default;
};

// Where no key grab is possible (no X11 display, or a session that offers none): every chord
// is refused with one clear text.
class UnavailableHotkeyService final : public HotkeyService {
public:
    static constexpr const char* unavailableText = "Global shortcuts are not available in this session.";

    void setCallback(Callback) override { }
    void registerPanelHotkey() override { throw HotkeyRegistrationError(unavailableText); }
    void registerCaptureModeHotkey() override { throw HotkeyRegistrationError(unavailableText); }
    void unregisterCaptureModeHotkey() override { }
    QList<GlobalTriggerModifierSet> setSearchHotkeys(bool enabled) override
    {
        return enabled
            ? QList<GlobalTriggerModifierSet> { GlobalTriggerModifierSet { GlobalTriggerModifier::command } }
            : QList<GlobalTriggerModifierSet> {};
    }
    QList<DirectHotkeyRequest> setDirectKeyHotkeys(const QList<DirectHotkeyRequest>& requests) override
    {
        return requests;
    }
};

} // namespace quorvel

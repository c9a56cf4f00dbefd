#include "platform/x11/X11HotkeyService.h"

#include "core/foundation/SystemLog.h"
#include "core/triggers/PhysicalKeyCodes.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyboardHandoff.h"
#include "platform/x11/X11KeyboardWatchdog.h"
#include "platform/x11/XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace quorvel {
namespace {

constexpr quint32 panelID = 1;
constexpr quint32 captureModeID = 2;
constexpr quint32 firstSearchID = 3;
constexpr quint32 firstDirectKeyID = 100;
constexpr quint8 panelKeyCode = 46; // L
constexpr quint8 captureModeKeyCode = 54; // C
// The window manager focuses a new window within milliseconds; should it never, the keyboard
// is given back after this long.
constexpr int longestKeyboardHoldMilliseconds = 2000;
// No key event for this long ends a hold that is no longer needed.
constexpr int quietMilliseconds = 40;

bool opensPanel(const HotkeyAction& action)
{
    return action.kind() == HotkeyAction::Kind::openPanel
        || action.kind() == HotkeyAction::Kind::openPanelSearch;
}

constexpr xcb_keysym_t superLeftKeysym = 0xffeb;
constexpr xcb_keysym_t altLeftKeysym = 0xffe9;
constexpr xcb_keysym_t numLockKeysym = 0xff7f;
constexpr xcb_keysym_t scrollLockKeysym = 0xff14;

const GlobalTriggerModifierSet fixedChordModifiers { GlobalTriggerModifier::control,
    GlobalTriggerModifier::option, GlobalTriggerModifier::shift };

} // namespace

std::unique_ptr<X11HotkeyService> X11HotkeyService::create(
    std::shared_ptr<X11KeyboardHandoff> handoff, std::shared_ptr<X11KeyboardWatchdog> watchdog)
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11HotkeyService>(
        new X11HotkeyService(std::move(connection), std::move(handoff), std::move(watchdog)));
}

X11HotkeyService::X11HotkeyService(std::unique_ptr<X11Connection> connection,
    std::shared_ptr<X11KeyboardHandoff> handoff, std::shared_ptr<X11KeyboardWatchdog> watchdog)
    : m_connection(std::move(connection))
    , m_handoff(std::move(handoff))
    , m_watchdog(std::move(watchdog))
{
    adoptConnection();
    readModifierMasks();
    m_forwardLimit.setSingleShot(true);
    m_forwardLimit.setInterval(longestKeyboardHoldMilliseconds);
    QObject::connect(&m_forwardLimit, &QTimer::timeout, [this] { stopForwarding(); });
    m_forwardQuiet.setSingleShot(true);
    m_forwardQuiet.setInterval(quietMilliseconds);
    QObject::connect(&m_forwardQuiet, &QTimer::timeout, [this] {
        if (m_stopWhenQuiet)
            stopForwarding();
    });
    m_handoff->setEndObserver([this] { stopForwarding(); });
    m_handoff->setKeyTaker([this](void* event) { return takeKeyFromPanelGrab(event); });
}

X11HotkeyService::~X11HotkeyService()
{
    m_watchdog->unwatchFreezes(m_connection->get());
    m_watchdog->release(m_connection->get());
    m_handoff->setEndObserver({});
    m_handoff->setKeyTaker({});
    m_forwardLimit.stop();
    stopForwarding();
    for (const Chord& chord : std::as_const(m_chords))
        ungrab(chord);
    xcb_flush(m_connection->get());
}

void X11HotkeyService::adoptConnection()
{
    m_watchdog->watchFreezes(m_connection->get());
    m_connection->setEventHandler([this](xcb_generic_event_t* event) { handleEvent(event); });
    m_connection->setBrokenHandler([this] { reconnect(); });
}

void X11HotkeyService::reconnect()
{
    std::unique_ptr<X11Connection> fresh = X11Connection::open();
    if (!fresh)
        return; // the server itself is gone
    m_watchdog->unwatchFreezes(m_connection->get());
    m_watchdog->release(m_connection->get());
    // Whatever was held or down went with the old connection.
    forgetHold();
    m_forwardTarget = 0;
    m_keys.clear();
    // Called from the old connection's own event: it goes once that is over.
    m_connection.release()->deleteLater();
    m_connection = std::move(fresh);
    adoptConnection();
    grabChordsAgain();
}

void X11HotkeyService::grabChordsAgain()
{
    readModifierMasks();
    for (auto chord = m_chords.begin(); chord != m_chords.end();) {
        if (grab(*chord))
            ++chord;
        else {
            SystemLog::write(SystemLog::hotkeyRegistrationFailed, QString::fromUtf8(chordRefusedText));
            chord = m_chords.erase(chord);
        }
    }
    xcb_flush(m_connection->get());
}

void X11HotkeyService::readModifierMasks()
{
    xcb_connection_t* connection = m_connection->get();
    Masks masks;
    const auto mapping
        = xcbReply(xcb_get_modifier_mapping_reply, connection, xcb_get_modifier_mapping(connection));
    if (mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        // Shift, Lock and Control have fixed bits; the keys of Super, Alt and the locks sit on
        // whichever of Mod1 to Mod5 the keymap gives them.
        for (int modifier = 3; modifier < 8; ++modifier) {
            for (int index = 0; index < perModifier; ++index) {
                const xcb_keycode_t code = codes[modifier * perModifier + index];
                if (code == 0)
                    continue;
                const quint16 bit = static_cast<quint16>(1u << modifier);
                for (int column = 0; column < 4; ++column) {
                    const xcb_keysym_t symbol
                        = xcb_key_symbols_get_keysym(m_connection->keySymbols(), code, column);
                    if (symbol == superLeftKeysym && !masks.super)
                        masks.super = bit;
                    else if (symbol == altLeftKeysym && !masks.alt)
                        masks.alt = bit;
                    else if (symbol == numLockKeysym)
                        masks.numLock = bit;
                    else if (symbol == scrollLockKeysym)
                        masks.scrollLock = bit;
                }
            }
        }
    }
    if (!masks.super)
        masks.super = XCB_MOD_MASK_4;
    if (!masks.alt)
        masks.alt = XCB_MOD_MASK_1;
    m_masks = masks;
}

quint16 X11HotkeyService::modifierMask(GlobalTriggerModifierSet modifiers) const
{
    quint16 mask = 0;
    if (modifiers.contains(GlobalTriggerModifier::control))
        mask |= m_masks.super;
    if (modifiers.contains(GlobalTriggerModifier::option))
        mask |= m_masks.alt;
    if (modifiers.contains(GlobalTriggerModifier::shift))
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers.contains(GlobalTriggerModifier::command))
        mask |= XCB_MOD_MASK_CONTROL;
    return mask;
}

QList<quint16> X11HotkeyService::lockCombinations() const
{
    QList<quint16> combinations { 0 };
    for (const quint16 lock : { quint16(XCB_MOD_MASK_LOCK), m_masks.numLock, m_masks.scrollLock }) {
        if (lock == 0)
            continue;
        const qsizetype count = combinations.size();
        for (qsizetype index = 0; index < count; ++index)
            combinations.append(combinations[index] | lock);
    }
    return combinations;
}

bool X11HotkeyService::grab(const Chord& chord)
{
    xcb_connection_t* connection = m_connection->get();
    const quint16 mask = modifierMask(chord.modifiers);
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 locks : lockCombinations()) {
        // The panel's chords freeze the keyboard until the press is handled (see holdOrReleaseKeyboard).
        const uint8_t keyboardMode = opensPanel(chord.action) ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC;
        cookies.append(xcb_grab_key_checked(connection, 1, m_connection->rootWindow(), mask | locks,
            chord.keyCode, XCB_GRAB_MODE_ASYNC, keyboardMode));
    }
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        // BadAccess: another client holds this combination. Any error refuses the chord.
        if (xcbReply(xcb_request_check(connection, cookie)))
            refused = true;
    }
    if (refused)
        ungrab(chord); // ungrabbing only ever releases this client's own grabs
    return !refused;
}

void X11HotkeyService::ungrab(const Chord& chord)
{
    const quint16 mask = modifierMask(chord.modifiers);
    for (const quint16 locks : lockCombinations())
        xcb_ungrab_key(m_connection->get(), chord.keyCode, m_connection->rootWindow(), mask | locks);
}

bool X11HotkeyService::registerChord(quint32 id, const Chord& chord)
{
    if (!grab(chord))
        return false;
    m_chords.insert(id, chord);
    xcb_flush(m_connection->get());
    return true;
}

void X11HotkeyService::unregister(quint32 id)
{
    const auto found = m_chords.constFind(id);
    if (found == m_chords.constEnd())
        return;
    ungrab(*found);
    m_chords.erase(found);
    xcb_flush(m_connection->get());
}

void X11HotkeyService::registerFixedChord(quint32 id, const Chord& chord)
{
    if (m_chords.contains(id))
        return;
    if (!registerChord(id, chord))
        throw HotkeyRegistrationError(chordRefusedText);
}

void X11HotkeyService::registerPanelHotkey()
{
    registerFixedChord(panelID, { panelKeyCode, fixedChordModifiers, HotkeyAction::openPanel() });
}

void X11HotkeyService::registerCaptureModeHotkey()
{
    registerFixedChord(
        captureModeID, { captureModeKeyCode, fixedChordModifiers, HotkeyAction::openCaptureMode() });
}

void X11HotkeyService::unregisterCaptureModeHotkey()
{
    unregister(captureModeID);
}

QList<GlobalTriggerModifierSet> X11HotkeyService::setSearchHotkeys(bool enabled)
{
    for (const quint32 id : m_chords.keys()) {
        if (id >= firstSearchID && id < firstDirectKeyID)
            unregister(id);
    }
    QList<GlobalTriggerModifierSet> refused;
    if (!enabled)
        return refused;
    const QList<GlobalTriggerModifierSet> sets { GlobalTriggerModifierSet {
        GlobalTriggerModifier::command } };
    for (qsizetype index = 0; index < sets.size(); ++index) {
        if (!registerChord(firstSearchID + quint32(index),
                { PhysicalKeyCodes::space, sets[index], HotkeyAction::openPanelSearch() }))
            refused.append(sets[index]);
    }
    return refused;
}

QList<DirectHotkeyRequest> X11HotkeyService::setDirectKeyHotkeys(const QList<DirectHotkeyRequest>& requests)
{
    for (const quint32 id : m_chords.keys()) {
        if (id >= firstDirectKeyID)
            unregister(id);
    }
    QList<DirectHotkeyRequest> refused;
    quint32 nextID = firstDirectKeyID;
    for (const DirectHotkeyRequest& request : requests) {
        const std::optional<quint8> keyCode = PhysicalKeyCodes::forDirectKey(request.key);
        if (!keyCode) {
            refused.append(request);
            continue;
        }
        const quint32 id = nextID++;
        if (!registerChord(id, { *keyCode, request.modifiers, HotkeyAction::runDirectKey(request.key) }))
            refused.append(request);
    }
    return refused;
}

void X11HotkeyService::handleEvent(void* rawEvent)
{
    auto* event = static_cast<xcb_generic_event_t*>(rawEvent);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS: {
        const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        // Auto-repeat arrives either as further presses of a held key or, without detectable
        // repeat, as a release and a press with the same time. Neither is a new press.
        KeyState& key = m_keys[press->detail];
        const bool isRepeat = key.isDown || key.releasedAt == press->time;
        key.isDown = true;
        if (m_forwardTarget && !isChord(press->detail, press->state)) {
            forwardKey(event);
            return;
        }
        m_handlingEvent = true;
        // The press of a panel chord froze the keyboard; a stall from here on must not keep it.
        const bool held = !isRepeat && !m_forwardTarget;
        if (held)
            hold(XCB_WINDOW_NONE);
        if (!isRepeat)
            handleKeyPress(press->detail, press->state, press->time);
        m_handlingEvent = false;
        holdOrReleaseKeyboard(held && !m_watchdog->isHeld(m_connection->get()));
        return;
    }
    case XCB_KEY_RELEASE: {
        const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
        KeyState& key = m_keys[release->detail];
        key.isDown = false;
        key.releasedAt = release->time;
        if (m_forwardTarget)
            forwardKey(event);
        return;
    }
    case XCB_MAPPING_NOTIFY: {
        const auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (mapping->request == XCB_MAPPING_POINTER)
            return;
        for (const Chord& chord : std::as_const(m_chords))
            ungrab(chord);
        grabChordsAgain();
        return;
    }
    default:
        return;
    }
}

const X11HotkeyService::Chord* X11HotkeyService::chordAt(quint8 keyCode, quint16 state) const
{
    const quint16 locks = XCB_MOD_MASK_LOCK | m_masks.numLock | m_masks.scrollLock;
    const quint16 pressed = state & ~locks & 0xff;
    for (const Chord& chord : m_chords) {
        if (chord.keyCode == keyCode && modifierMask(chord.modifiers) == pressed)
            return &chord;
    }
    return nullptr;
}

std::optional<HotkeyAction> X11HotkeyService::chordOfKeyPress(
    quint32 nativeKeyCode, quint32 nativeModifiers) const
{
    if (nativeKeyCode > 0xff)
        return std::nullopt;
    const Chord* chord = chordAt(quint8(nativeKeyCode), quint16(nativeModifiers));
    return chord ? std::optional<HotkeyAction>(chord->action) : std::nullopt;
}

bool X11HotkeyService::takeKeyFromPanelGrab(void* rawEvent)
{
    const auto* event = static_cast<const xcb_key_press_event_t*>(rawEvent);
    KeyState& key = m_keys[event->detail];
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
        key.isDown = false;
        key.releasedAt = event->time;
        return false;
    }
    if (!isChord(event->detail, event->state))
        return false;
    // Not marked as down: its release may come by the focus, past this service. An auto-repeat
    // shows as a release and a press with the same time.
    if (key.releasedAt != event->time)
        handleKeyPress(event->detail, event->state, event->time);
    return true;
}

void X11HotkeyService::holdOrReleaseKeyboard(bool letGo)
{
    xcb_connection_t* connection = m_connection->get();
    const quint32 waiting = m_handoff->window();
    // The panel waits again (a chord showed it again while an earlier hold was ending): the
    // hold goes on for this wait instead of ending in the next quiet moment.
    if (waiting != 0 && m_forwardTarget != 0)
        holdFor(waiting);
    // The watchdog let the chord's press go while this thread was busy: the keys typed since
    // went by the focus (to the panel or the window standing in for it), their releases too.
    // Taking the keyboard now would only hold keys this service saw pressed but never released.
    if (letGo)
        forgetHold();
    else if (waiting != 0 && m_forwardTarget == 0) {
        // Taking the keyboard outright replaces the chord's frozen grab: the keys queued behind
        // the chord, and all that follow, now come here until the panel has the focus.
        const auto reply = xcbReply(xcb_grab_keyboard_reply, connection,
            xcb_grab_keyboard(connection, 0, m_connection->rootWindow(), XCB_CURRENT_TIME,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            holdFor(waiting);
            xcb_flush(connection);
            return;
        }
    }
    // Nothing waits (or the keyboard could not be taken): a frozen keyboard goes on. Harmless
    // after a press that froze nothing.
    if (m_forwardTarget == 0) {
        xcb_allow_events(connection, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
        m_watchdog->release(connection);
    }
    xcb_flush(connection);
}

void X11HotkeyService::holdFor(quint32 window)
{
    m_forwardTarget = window;
    m_stopWhenQuiet = false;
    m_forwardQuiet.stop();
    m_forwardLimit.start();
    hold(window);
}

void X11HotkeyService::hold(quint32 waitingWindow)
{
    const quint64 serial = ++m_holds;
    m_watchdog->hold(
        m_connection->get(), m_connection.get(),
        [this, serial] {
            // Posted before this thread held the keyboard again: that newer hold stays.
            if (serial == m_holds)
                keyboardLetGo();
        },
        waitingWindow);
}

void X11HotkeyService::forwardKey(void* rawEvent)
{
    if (m_stopWhenQuiet)
        m_forwardQuiet.start();
    // Sent to the panel's window as if typed into it; the toolkit reads it like any key.
    xcb_key_press_event_t key = *static_cast<xcb_key_press_event_t*>(rawEvent);
    const bool press = (key.response_type & ~0x80) == XCB_KEY_PRESS;
    key.response_type &= ~0x80;
    key.event = m_forwardTarget;
    key.child = XCB_WINDOW_NONE;
    key.same_screen = 1;
    xcb_send_event(m_connection->get(), 0, m_forwardTarget,
        press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE, reinterpret_cast<const char*>(&key));
    xcb_flush(m_connection->get());
}

void X11HotkeyService::stopForwarding()
{
    if (m_forwardTarget == 0)
        return;
    // The hold ends in a quiet moment with no key down: this service must see the release of
    // every key it saw pressed (or it would take the key's next press for an auto-repeat), and
    // keys handed on must not be overtaken by keys typed after the hold.
    const bool keyHeld
        = std::any_of(m_keys.cbegin(), m_keys.cend(), [](const KeyState& key) { return key.isDown; });
    if (m_forwardLimit.isActive() && (!m_stopWhenQuiet || keyHeld || m_forwardQuiet.isActive())) {
        m_stopWhenQuiet = true;
        m_forwardQuiet.start();
        return;
    }
    forgetHold();
    xcb_connection_t* connection = m_connection->get();
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    m_watchdog->release(connection);
    handOnHeldKeys();
}

void X11HotkeyService::handOnHeldKeys()
{
    // Keys that reached this connection before the ungrab still belong to the panel: a round
    // trip makes sure they are all here, then they are handed on before the hold ends.
    xcb_connection_t* connection = m_connection->get();
    xcbReply(xcb_get_input_focus_reply, connection, xcb_get_input_focus(connection));
    if (!m_handlingEvent)
        m_connection->drain();
    m_forwardTarget = 0;
    xcb_flush(connection);
}

void X11HotkeyService::forgetHold()
{
    for (KeyState& key : m_keys)
        key.isDown = false;
    m_stopWhenQuiet = false;
    m_forwardQuiet.stop();
    m_forwardLimit.stop();
}

void X11HotkeyService::keyboardLetGo()
{
    if (m_forwardTarget == 0)
        return;
    forgetHold();
    // The watchdog ended the grab; what the grab brought here before that is still the panel's.
    handOnHeldKeys();
}

void X11HotkeyService::handleKeyPress(quint8 keyCode, quint16 state, quint32 serverTime)
{
    if (m_pressObserver)
        m_pressObserver(serverTime);
    const Chord* chord = chordAt(keyCode, state);
    if (!chord || !m_callback)
        return;
    // The callback may register the chords again.
    const HotkeyAction action = chord->action;
    m_callback(action);
}

} // namespace quorvel

/*
 * Turns the X server's raw key and button events into modifier flag words and notices of other
 * input for its observers. create() yields a source only when the server offers XInput 2.2 and
 * accepts the event selection. handleEvent() then filters what arrives, passes it on raw, and
 * hands it to handleKey() or handleButton(), which update the held keys and buttons before telling
 * the observers. Observers are kept as bare pointers, so they must be removed before they are
 * destroyed.
 */
#include "platform/x11/X11ModifierInputSource.h"

#include "core/triggers/PhysicalKeyCodes.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbReply.h"

#include <QByteArray>

#include <ctime>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace quorvel {
namespace {

// The flag word bits of each physical modifier key: the role bit and its left or right bit.
std::optional<ModifierFlagWord> modifierFlags(quint32 keyCode)
{
    // The role does not follow the key's name: Super carries the control role and Control the
    // command role. Left Control thus gives command | 0x8.
    switch (keyCode) {
    case PhysicalKeyCodes::leftSuper:
        return ModifierFlags::control | 0x1;
    case PhysicalKeyCodes::rightSuper:
        return ModifierFlags::control | 0x2000;
    case PhysicalKeyCodes::leftAlt:
        return ModifierFlags::option | 0x20;
    case PhysicalKeyCodes::rightAlt:
        return ModifierFlags::option | 0x40;
    case PhysicalKeyCodes::leftShift:
        return ModifierFlags::shift | 0x2;
    case PhysicalKeyCodes::rightShift:
        return ModifierFlags::shift | 0x4;
    case PhysicalKeyCodes::leftControl:
        return ModifierFlags::command | 0x8;
    case PhysicalKeyCodes::rightControl:
        return ModifierFlags::command | 0x10;
    default:
        return std::nullopt;
    }
}

// Must cover every left or right bit used in modifierFlags(), since flagWord() strips these from
// keys that do not count as physical.
constexpr ModifierFlagWord sideBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x2000;

} // namespace

std::shared_ptr<X11ModifierInputSource> X11ModifierInputSource::create(
    bool acceptSyntheticModifiers, std::shared_ptr<InjectedKeyLedger> ownInjections)
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    xcb_connection_t* c = connection->get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return nullptr;
    const auto version = xcbReply(xcb_input_xi_query_version_reply, c, xcb_input_xi_query_version(c, 2, 2));
    // The server answers with the version it will speak, so 2.1 is refused while 2.2 and later
    // pass.
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2))
        return nullptr;

    // The request reads the mask straight after the head in memory, so the order of the two fields
    // matters; mask_len counts 32-bit words, here one.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection;
    selection.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.head.mask_len = 1;
    selection.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
        | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    const xcb_void_cookie_t cookie
        = xcb_input_xi_select_events_checked(c, connection->rootWindow(), 1, &selection.head);
    // A checked request yields nothing on success, so a result here is an error.
    if (xcbReply(xcb_request_check(c, cookie)))
        return nullptr;
    const quint8 opcode = extension->major_opcode;
    return std::shared_ptr<X11ModifierInputSource>(new X11ModifierInputSource(
        std::move(connection), opcode, acceptSyntheticModifiers, std::move(ownInjections)));
}

X11ModifierInputSource::X11ModifierInputSource(std::unique_ptr<X11Connection> connection, quint8 inputOpcode,
    bool acceptSyntheticModifiers, std::shared_ptr<InjectedKeyLedger> ownInjections)
    : m_connection(std::move(connection))
    , m_inputOpcode(inputOpcode)
    , m_acceptSyntheticModifiers(acceptSyntheticModifiers)
    , m_ownInjections(std::move(ownInjections))
{
    // Filled before events are handled, because handleEvent() looks up the source device of each
    // in this set.
    readSyntheticDevices();
    m_connection->setEventHandler([this](xcb_generic_event_t* event) { handleEvent(event); });
}

X11ModifierInputSource::~X11ModifierInputSource() = default;

void X11ModifierInputSource::readSyntheticDevices()
{
    xcb_connection_t* c = m_connection->get();
    const auto devices
        = xcbReply(xcb_input_xi_query_device_reply, c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL));
    // With no device list the set stays empty, and injected events then count as physical.
    if (!devices)
        return;
    for (xcb_input_xi_device_info_iterator_t info = xcb_input_xi_query_device_infos_iterator(devices.get());
         info.rem > 0; xcb_input_xi_device_info_next(&info)) {
        const QByteArray name(
            xcb_input_xi_device_info_name(info.data), xcb_input_xi_device_info_name_length(info.data));
        // The server's own devices for injected input carry this in their names, as in "Virtual
        // core XTEST keyboard".
        if (name.contains("XTEST"))
            m_syntheticDevices.insert(info.data->deviceid);
    }
}

void X11ModifierInputSource::addObserver(Observer* observer)
{
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void X11ModifierInputSource::removeObserver(Observer* observer)
{
    m_observers.removeAll(observer);
}

double X11ModifierInputSource::now()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    // 5 s and 250,000,000 ns give 5.25.
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

bool X11ModifierInputSource::keyboardGrabbedElsewhere() const
{
    // X has no request that asks whether the keyboard is grabbed, so this tries to grab it and
    // undoes a success at once. No reply, or a refusal for another reason, counts as not grabbed.
    xcb_connection_t* c = m_connection->get();
    const auto reply = xcbReply(xcb_grab_keyboard_reply, c,
        xcb_grab_keyboard(
            c, 0, m_connection->rootWindow(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (!reply)
        return false;
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        // Without the flush the ungrab could wait in the output buffer while this client kept the
        // keyboard.
        xcb_flush(c);
        return false;
    }
    return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN;
}

void X11ModifierInputSource::handleEvent(void* rawEvent)
{
    auto* event = static_cast<xcb_generic_event_t*>(rawEvent);
    // The top bit marks an event sent by another client and is masked off before comparing.
    if ((event->response_type & ~0x80) != XCB_GE_GENERIC)
        return;
    const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
    // Other extensions use generic events too, with event type numbers of their own.
    if (generic->extension != m_inputOpcode)
        return;
    // Raw key and button events share one layout.
    const auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(event);
    // A held key's repeats change no state and would otherwise reach the observers as new input.
    if (raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT)
        return;
    const bool synthetic = m_syntheticDevices.contains(raw->sourceid);
    // Taken from the server's stamp on the event, not from the moment it is read here.
    const double at = m_timeline.seconds(raw->time);
    const bool press = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
    reportRaw(generic->event_type, raw->detail, synthetic);
    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_KEY_RELEASE:
        // The ledger is asked only about synthetic events, so a key pressed by hand cannot be
        // taken for an injection of ours. Keys injected by other programs count as physical.
        handleKey(raw->detail, press,
            synthetic && m_ownInjections && m_ownInjections->takeOwn(raw->detail, press, now()), at);
        return;
    case XCB_INPUT_RAW_BUTTON_PRESS:
        handleButton(raw->detail, true);
        return;
    case XCB_INPUT_RAW_BUTTON_RELEASE:
        handleButton(raw->detail, false);
        return;
    default:
        return;
    }
}

std::optional<ModifierFlagWord> X11ModifierInputSource::modifierKeyFlags(quint32 keyCode)
{
    return modifierFlags(keyCode);
}

void X11ModifierInputSource::reportRaw(quint16 eventType, quint32 detail, bool synthetic)
{
    const bool key = eventType == XCB_INPUT_RAW_KEY_PRESS || eventType == XCB_INPUT_RAW_KEY_RELEASE;
    const bool down = eventType == XCB_INPUT_RAW_KEY_PRESS || eventType == XCB_INPUT_RAW_BUTTON_PRESS;
    // Looping over a copy lets an observer add or remove observers from its callback; one removed
    // meanwhile is still called for this event.
    for (Observer* observer : QList<Observer*>(m_observers)) {
        if (key)
            observer->rawKey(detail, down, synthetic);
        else
            observer->rawButton(detail, down, synthetic);
    }
}

ModifierFlagWord X11ModifierInputSource::flagWord() const
{
    // Rebuilt from the keys still held, so a role lasts until its last key is up: with both Shifts
    // down the word is shift | 0x2 | 0x4, and releasing the left leaves shift | 0x4.
    ModifierFlagWord flags = 0;
    for (const HeldModifier& held : m_heldModifiers)
        flags |= held.physical ? held.flags : held.flags & ~sideBits;
    return flags;
}

void X11ModifierInputSource::handleKey(quint32 keyCode, bool down, bool ownInjection, double at)
{
    if (const std::optional<ModifierFlagWord> flags = modifierFlags(keyCode)) {
        // Skips a press of a key already held and a release of one never seen going down, as when
        // it was pressed before this source began to listen.
        if (down == m_heldModifiers.contains(keyCode))
            return;
        // Our own injected modifier keeps its role but loses its side bits, unless synthetic
        // modifiers are accepted.
        if (down)
            m_heldModifiers.insert(keyCode, { *flags, !ownInjection || m_acceptSyntheticModifiers });
        else
            m_heldModifiers.remove(keyCode);
        const ModifierFlagWord word = flagWord();
        // Other modifiers do not count here; they show in the flag word itself.
        const bool otherInputDown = !m_heldKeys.isEmpty() || !m_heldButtons.isEmpty();
        for (Observer* observer : QList<Observer*>(m_observers))
            observer->modifierFlagsChanged(word, at, otherInputDown);
        return;
    }
    if (down)
        m_heldKeys.insert(keyCode);
    else
        m_heldKeys.remove(keyCode);
    // Sent for releases as well as presses.
    for (Observer* observer : QList<Observer*>(m_observers))
        observer->otherKeyInput();
}

void X11ModifierInputSource::handleButton(quint32 button, bool down)
{
    // Buttons 4 to 7 are wheel steps: a press with no lasting state.
    const bool isWheel = button >= 4 && button <= 7;
    // Kept out of the held set so that scrolling never sets otherInputDown; a wheel step is still
    // reported as pointer input below.
    if (!isWheel) {
        if (down)
            m_heldButtons.insert(button);
        else
            m_heldButtons.remove(button);
    }
    if (!down)
        return;
    for (Observer* observer : QList<Observer*>(m_observers))
        observer->pointerInput();
}

} // namespace quorvel

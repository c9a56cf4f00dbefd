/*
 * Turns raw key and button events of a shared source into calls for a pressed key, changed
 * modifiers and a released button. Between start and stop this object is registered as an
 * observer, and stop also forgets the handlers and the held modifiers.
 */
#include "platform/x11/X11TransientCaptureInput.h"

namespace quorvel {

X11TransientCaptureInput::X11TransientCaptureInput(
    std::shared_ptr<X11ModifierInputSource> source, bool acceptSynthetic)
    : m_source(std::move(source))
    , m_acceptSynthetic(acceptSynthetic)
{
}

X11TransientCaptureInput::~X11TransientCaptureInput()
{
    stop();
}

bool X11TransientCaptureInput::start(Handlers handlers)
{
    m_handlers = std::move(handlers);
    // A second start only replaces the handlers, so the single removal in stop stays enough.
    if (!m_started)
        m_source->addObserver(this);
    m_started = true;
    return true;
}

void X11TransientCaptureInput::stop()
{
    if (m_started)
        m_source->removeObserver(this);
    m_started = false;
    m_handlers = {};
    m_heldModifiers.clear();
}

ModifierFlagWord X11TransientCaptureInput::heldFlags() const
{
    ModifierFlagWord flags = 0;
    for (const ModifierFlagWord held : m_heldModifiers)
        flags |= held & ModifierFlags::triggerModifiers;
    return flags;
}

void X11TransientCaptureInput::rawKey(quint32 keyCode, bool down, bool synthetic)
{
    if (synthetic && !m_acceptSynthetic)
        return;
    const std::optional<ModifierFlagWord> modifier = X11ModifierInputSource::modifierKeyFlags(keyCode);
    if (!modifier) {
        if (down && m_handlers.keyPressed)
            m_handlers.keyPressed(keyCode);
        return;
    }
    // Modifiers are kept by key code: when two held keys give the same flag, releasing one leaves
    // the combined flags equal and nothing is reported.
    const ModifierFlagWord before = heldFlags();
    if (down)
        m_heldModifiers.insert(keyCode, *modifier);
    else
        m_heldModifiers.remove(keyCode);
    const ModifierFlagWord after = heldFlags();
    if (after != before && m_handlers.flagsChanged)
        m_handlers.flagsChanged(after);
}

void X11TransientCaptureInput::rawButton(quint32 button, bool down, bool synthetic)
{
    // X reports wheel steps as presses and releases of buttons 4 to 7, which must not pass for the
    // end of a click.
    const bool isWheel = button >= 4 && button <= 7;
    if (down || isWheel || (synthetic && !m_acceptSynthetic))
        return;
    if (m_handlers.buttonReleased)
        m_handlers.buttonReleased();
}

} // namespace quorvel

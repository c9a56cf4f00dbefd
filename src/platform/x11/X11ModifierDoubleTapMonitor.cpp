/*
 * Forwards modifier, key and pointer events from the shared input source to a recognizer, which
 * calls back on a double tap. The recognizer exists only between start() and stop(), and events
 * that come without one are dropped.
 */
#include "platform/x11/X11ModifierDoubleTapMonitor.h"

namespace quorvel {

X11ModifierDoubleTapMonitor::X11ModifierDoubleTapMonitor(std::shared_ptr<X11ModifierInputSource> source,
    ModifierDoubleTapRecognizer::ExcludedModifiers excludedModifiers)
    : m_source(std::move(source))
    , m_excludedModifiers(std::move(excludedModifiers))
{
}

X11ModifierDoubleTapMonitor::~X11ModifierDoubleTapMonitor()
{
    stop();
}

bool X11ModifierDoubleTapMonitor::start(Callback onDoubleTap)
{
    // Makes a second start() replace the callback and begin with a fresh recognizer; removing an
    // observer that was never added does nothing.
    stop();
    m_recognizer.emplace(m_excludedModifiers,
        [onDoubleTap = std::move(onDoubleTap)](GlobalTriggerModifier modifier, DoubleTapSide side) {
            if (onDoubleTap)
                onDoubleTap(modifier, side);
        });
    m_source->addObserver(this);
    return true;
}

void X11ModifierDoubleTapMonitor::stop()
{
    // The source keeps a bare pointer and may outlive this monitor, so the destructor needs this
    // too.
    m_source->removeObserver(this);
    m_recognizer.reset();
}

void X11ModifierDoubleTapMonitor::resetDetectors()
{
    if (m_recognizer)
        m_recognizer->ownHotkeyFired();
}

void X11ModifierDoubleTapMonitor::modifierFlagsChanged(
    ModifierFlagWord rawFlags, double at, bool otherInputDown)
{
    if (m_recognizer)
        m_recognizer->flagsChanged(rawFlags, at, otherInputDown);
}

void X11ModifierDoubleTapMonitor::otherKeyInput()
{
    if (m_recognizer)
        m_recognizer->otherKeyInput();
}

void X11ModifierDoubleTapMonitor::pointerInput()
{
    if (m_recognizer)
        m_recognizer->pointerInput();
}

} // namespace quorvel

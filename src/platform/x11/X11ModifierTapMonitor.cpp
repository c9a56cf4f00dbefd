/*
 * Feeds the flag changes and other input of the shared source into a tap recognizer that exists
 * only between start and stop, and runs the caller's callback when it reports a tap. The
 * recognizer asks through hooks for the single-shot timer kept here, and the timeout goes back to
 * it. Events that find no recognizer are dropped.
 */
#include "platform/x11/X11ModifierTapMonitor.h"

namespace quorvel {

X11ModifierTapMonitor::X11ModifierTapMonitor(std::shared_ptr<X11ModifierInputSource> source)
    : m_source(std::move(source))
{
    m_resolution.setSingleShot(true);
    // The delay is in seconds and the timer takes whole milliseconds, so the cast drops any
    // fraction.
    m_resolution.setInterval(static_cast<int>(ModifierTapRecognizer::resolutionDelay * 1000));
    QObject::connect(&m_resolution, &QTimer::timeout, [this] {
        if (m_recognizer)
            m_recognizer->resolutionWindowElapsed();
    });
}

X11ModifierTapMonitor::~X11ModifierTapMonitor()
{
    stop();
}

bool X11ModifierTapMonitor::start(
    GlobalTriggerModifierSet modifiers, double maximumTapSeconds, std::function<void()> onTap)
{
    // Starting again ends the running watch first, so no pending timeout or half-seen tap reaches
    // the new recognizer.
    stop();
    m_onTap = std::move(onTap);
    m_recognizer.emplace(modifiers, maximumTapSeconds,
        ModifierTapRecognizer::Hooks {
            .scheduleResolution = [this] { m_resolution.start(); },
            .cancelResolution = [this] { m_resolution.stop(); },
            .onTap =
                [this] {
                    // A menu or a screen locker holding the keyboard keeps the tap.
                    if (m_onTap && !m_source->keyboardGrabbedElsewhere())
                        m_onTap();
                },
        });
    // Added last, so the recognizer is in place for the first event.
    m_source->addObserver(this);
    return true;
}

void X11ModifierTapMonitor::stop()
{
    m_source->removeObserver(this);
    m_resolution.stop();
    m_recognizer.reset();
}

void X11ModifierTapMonitor::noteOwnHotkeyFired()
{
    // The server's stamp, on the same scale as the times given to flagsChanged; this process's own
    // clock may run ahead of events still unread.
    if (m_recognizer)
        m_recognizer->noteOwnHotkeyFired(m_source->latestEventTime());
}

void X11ModifierTapMonitor::modifierFlagsChanged(ModifierFlagWord rawFlags, double at, bool otherInputDown)
{
    if (m_recognizer)
        m_recognizer->flagsChanged(rawFlags, at, otherInputDown);
}

void X11ModifierTapMonitor::otherKeyInput()
{
    if (m_recognizer)
        m_recognizer->otherInput();
}

void X11ModifierTapMonitor::pointerInput()
{
    if (m_recognizer)
        m_recognizer->otherInput();
}

} // namespace quorvel

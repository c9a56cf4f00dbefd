/*
 * Turns process samples and grab times into a verdict. Grab events only update the table, and look
 * decides from it, the sample and the time passed in.
 */
#include "core/triggers/KeyboardGuardWatch.h"

namespace quorvel {

void KeyboardGuardWatch::grabBegan(std::uint32_t window, Clock::time_point now)
{
    m_grabs[window] = now;
}

void KeyboardGuardWatch::grabEnded(std::uint32_t window)
{
    m_grabs.erase(window);
}

KeyboardGuardWatch::Verdict KeyboardGuardWatch::look(const ProcessSample& sample, Clock::time_point now)
{
    if (!sample.stopped) {
        m_firstLookOfStop.reset();
        // Expiry drops a grab even if its end is never reported.
        std::erase_if(m_grabs, [now](const auto& grab) { return now - grab.second >= longestGrabWatch; });
        return m_grabs.empty() ? Verdict::sleep : Verdict::lookAgain;
    }
    if (!sample.traced)
        return letGo();
    // An unchanged run time shows that the process has not run since the first look. Otherwise the
    // wait starts over.
    const bool sameStop = m_firstLookOfStop && m_firstLookOfStop->sample.traced
        && m_firstLookOfStop->sample.runNanoseconds == sample.runNanoseconds;
    if (!sameStop) {
        m_firstLookOfStop = Look { sample, now };
        return Verdict::lookAgain;
    }
    // With a first look at 0 ms, one at 30 ms waits on and one at 50 ms lets go.
    return now - m_firstLookOfStop->at >= lookInterval ? letGo() : Verdict::lookAgain;
}

KeyboardGuardWatch::Verdict KeyboardGuardWatch::letGo()
{
    // Letting go ends ombril's grabs; whatever it grabs once it runs again begins a new watch.
    m_firstLookOfStop.reset();
    m_grabs.clear();
    return Verdict::letGo;
}

} // namespace quorvel

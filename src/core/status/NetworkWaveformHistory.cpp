#include "core/status/NetworkWaveformHistory.h"

#include <algorithm>

namespace quorvel {
namespace {

// A whole slot, allowing for the rounding of many small clock steps.
constexpr double wholeSlot = 0.999999999;

double nextValue(const QList<double>& pending, const QList<double>& history)
{
    if (!pending.isEmpty())
        return pending.last();
    if (history.size() >= NetworkWaveformHistory::slotCount)
        return history.last();
    return 0;
}

} // namespace

void NetworkWaveformHistory::intake(double downFraction, double upFraction, bool reduceMotion, double now)
{
    if (reduceMotion) {
        // Samples still waiting from a glide cut short are older than this one: they take their
        // slot first, so the graph never shows an older sample to the right of a newer one.
        if (!m_pendingDown.isEmpty())
            advanceNextScrollSlot();
        commitSlot(downFraction, upFraction);
        m_phase = 0;
        m_anchor = now;
        return;
    }
    m_pendingDown.append(downFraction);
    m_pendingUp.append(upFraction);
    if (!m_anchor)
        m_anchor = now;
}

int NetworkWaveformHistory::tick(double now, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    if (!m_anchor) {
        m_anchor = now;
        return 0;
    }
    m_phase += now - *m_anchor;
    m_anchor = now;
    int committed = 0;
    while (m_phase >= wholeSlot) {
        m_phase = std::max(m_phase - 1, 0.0);
        advanceNextScrollSlot();
        ++committed;
    }
    return committed;
}

void NetworkWaveformHistory::clear()
{
    m_down.clear();
    m_up.clear();
    m_pendingDown.clear();
    m_pendingUp.clear();
    m_phase = 0;
    m_anchor.reset();
}

void NetworkWaveformHistory::commitSlot(double downFraction, double upFraction)
{
    m_down.append(downFraction);
    m_up.append(upFraction);
    if (m_down.size() > slotCount)
        m_down.remove(0, m_down.size() - slotCount);
    if (m_up.size() > slotCount)
        m_up.remove(0, m_up.size() - slotCount);
}

void NetworkWaveformHistory::advanceNextScrollSlot()
{
    const double down = nextValue(m_pendingDown, m_down);
    const double up = nextValue(m_pendingUp, m_up);
    m_pendingDown.clear();
    m_pendingUp.clear();
    commitSlot(down, up);
}

} // namespace quorvel

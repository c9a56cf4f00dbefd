#pragma once

#include <QList>

#include <optional>

namespace quorvel {

// The slots of the footer's network graph and how they scroll. Samples arrive about once a
// second; each becomes one slot, either at once (reduced motion) or when the scroll has glided a
// whole slot to the left. Times are seconds of a monotonic clock the owner reads. Fractions are
// 0…1 of the full amplitude; both directions always hold the same number of slots.
class NetworkWaveformHistory {
public:
    static constexpr int slotCount = 24;

    // One statistics sample, already turned into fractions.
    void intake(double downFraction, double upFraction, bool reduceMotion, double now);
    // One timer tick: moves the phase by the time elapsed since the last tick and commits one
    // slot for every whole slot passed. Returns how many slots were committed.
    int tick(double now, bool reduceMotion);
    void clear();

    void commitSlot(double downFraction, double upFraction);
    // Commits the newest pending sample, or repeats the last slot once the graph is full, or
    // commits an empty slot while it is still filling.
    void advanceNextScrollSlot();

    // Something to draw or to scroll.
    bool hasContent() const { return !m_down.isEmpty() || !m_pendingDown.isEmpty(); }

    const QList<double>& downHistory() const { return m_down; }
    const QList<double>& upHistory() const { return m_up; }
    const QList<double>& pendingDownFractions() const { return m_pendingDown; }
    const QList<double>& pendingUpFractions() const { return m_pendingUp; }
    double scrollPhase() const { return m_phase; }
    std::optional<double> scrollAnchoredAt() const { return m_anchor; }

private:
    QList<double> m_down;
    QList<double> m_up;
    QList<double> m_pendingDown;
    QList<double> m_pendingUp;
    double m_phase = 0;
    std::optional<double> m_anchor;
};

} // namespace quorvel

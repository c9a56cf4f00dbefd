#pragma once

#include "core/capture/ArmedTransientCapture.h"
#include "core/capture/TransientCaptureSnapshotCandidate.h"

#include <functional>
#include <optional>

namespace quorvel {

// The menu freezes waiting for the capture key: the latest candidate, and the set armed from
// it when the trigger modifier went down. A candidate may be armed while at most `maximumAge`
// old, an armed set handed out while at most `maximumArmedAge` old, and each only once. A set
// frozen before the displays last changed is never handed out: it lacks a display attached
// since (or shows one that is gone), and the capture freezes afresh instead. Main thread.
class TransientCaptureSnapshotCache {
public:
    using Clock = std::function<double()>; // seconds, any epoch

    TransientCaptureSnapshotCache(double maximumAge, double maximumArmedAge, Clock now);

    double now() const { return m_now(); }
    double maximumAge() const { return m_maximumAge; }
    double maximumArmedAge() const { return m_maximumArmedAge; }

    const std::optional<TransientCaptureSnapshotCandidate>& candidate() const { return m_candidate; }
    void setCandidate(TransientCaptureSnapshotCandidate candidate) { m_candidate = std::move(candidate); }
    void clearCandidate() { m_candidate.reset(); }
    bool hasArmedSnapshot() const { return m_armed.has_value(); }
    std::optional<double> armedAt() const { return m_armedAt; }
    // Restarts the consume window (the capture key fired).
    void restartArmedAge();
    void clearArmed();
    void clearAll();

    // Replaces any armed set; true when the candidate, young enough and sharing a transient
    // window with `currentWindowIDs`, became the armed set.
    bool arm(const QSet<quint32>& currentWindowIDs);
    std::optional<ArmedTransientCapture> consumeArmedSnapshot();
    // A display was attached, removed or moved now.
    void noteDisplaysChanged();

private:
    const double m_maximumAge;
    const double m_maximumArmedAge;
    const Clock m_now;
    std::optional<TransientCaptureSnapshotCandidate> m_candidate;
    std::optional<ArmedTransientCapture> m_armed;
    std::optional<double> m_armedAt;
    double m_armedFrozenAt = 0;
    std::optional<double> m_displaysChangedAt;
};

} // namespace quorvel

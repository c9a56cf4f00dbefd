#pragma once

#include <optional>

namespace quorvel {

// Decides whether one press and release of a modifier is a tap: released within the maximum
// tap duration (inclusive) with nothing else happening in between. Times are seconds on one
// monotonic clock.
class ModifierTapDetector {
public:
    // Durations are differences of decimal seconds in binary floating point: 10.3 − 10.0 is a
    // hair above 0.3. Inclusive limits allow that hair, so a tap of exactly the limit counts.
    static constexpr double limitTolerance = 1e-9;

    explicit ModifierTapDetector(double maxTapDuration)
        : m_maxTapDuration(maxTapDuration)
    {
    }

    void modifierDown(double at)
    {
        m_holdStartedAt = at;
        m_poisoned = false;
    }
    // True when this release completes a tap.
    bool modifierUp(double at);
    // Something else happened during the hold: the hold can no longer be a tap.
    void otherActivity() { m_poisoned = true; }

    bool isTapCandidate() const { return m_holdStartedAt.has_value() && !m_poisoned; }
    std::optional<double> holdStartedAt() const { return m_holdStartedAt; }
    bool isPoisoned() const { return m_poisoned; }
    double maxTapDuration() const { return m_maxTapDuration; }
    // Forgets the press and the poison without judging a release.
    void clear()
    {
        m_holdStartedAt.reset();
        m_poisoned = false;
    }

private:
    std::optional<double> m_holdStartedAt;
    bool m_poisoned = false;
    double m_maxTapDuration;
};

} // namespace quorvel

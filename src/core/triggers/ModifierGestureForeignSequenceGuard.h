#pragma once

#include "core/triggers/ModifierFlags.h"

#include <optional>

namespace quorvel {

// Blocks gestures during and shortly after a key sequence that involved the fn or help key:
// after such a flag change, gestures stay blocked until a flag change arrives at least the
// settle interval after the first clean release.
class ModifierGestureForeignSequenceGuard {
public:
    static constexpr ModifierFlagWord foreignFlags = ModifierFlags::help | ModifierFlags::function;

    explicit ModifierGestureForeignSequenceGuard(double settleInterval)
        : m_settleInterval(settleInterval)
    {
    }

    // True when the flag change must not take part in a gesture.
    bool shouldSuppress(ModifierFlagWord rawFlags, bool hasRelevantModifiers, double at);
    void reset()
    {
        m_suppressing = false;
        m_cleanReleaseAt.reset();
    }

private:
    double m_settleInterval;
    bool m_suppressing = false;
    std::optional<double> m_cleanReleaseAt;
};

} // namespace quorvel

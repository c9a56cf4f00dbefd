#pragma once

#include "core/triggers/DoubleTapSide.h"
#include "core/triggers/ModifierTapDetector.h"

#include <optional>

namespace quorvel {

// Decides whether two taps of one modifier make a double tap: two taps of the same known side
// whose releases are at most `maxGap` apart.
class ModifierDoubleTapDetector {
public:
    struct Fire {
        std::optional<DoubleTapSide> firstSide;
        std::optional<DoubleTapSide> secondSide;

        // The side of both taps; nothing when they differ or one is unknown.
        std::optional<DoubleTapSide> resolvedSide() const
        {
            return firstSide && firstSide == secondSide ? firstSide : std::nullopt;
        }
        friend bool operator==(const Fire&, const Fire&) = default;
    };

    ModifierDoubleTapDetector(double maxTapDuration, double maxGap)
        : m_tap(maxTapDuration)
        , m_maxGap(maxGap)
    {
    }

    void modifierDown(double at, std::optional<DoubleTapSide> side)
    {
        m_currentDownSide = side;
        m_tap.modifierDown(at);
    }
    std::optional<Fire> modifierUp(double at);
    // Forgets any waiting first tap and poisons the hold in progress.
    void otherActivity();

    bool hasWaitingFirstTap() const { return m_lastTapCompletedAt.has_value(); }

private:
    ModifierTapDetector m_tap;
    std::optional<double> m_lastTapCompletedAt;
    std::optional<DoubleTapSide> m_currentDownSide;
    std::optional<DoubleTapSide> m_previousTapSide;
    double m_maxGap;
};

} // namespace quorvel

#pragma once

#include <optional>

namespace quorvel {

// Holds back values while the user is in the middle of an interaction, keeping only the newest,
// and hands it over when the last interaction ends.
template <typename Value> class LatestValueDeferralGate {
public:
    // The value to apply now, or nothing when it is held back.
    std::optional<Value> submit(Value value)
    {
        if (m_depth <= 0)
            return value;
        m_pending = std::move(value);
        return std::nullopt;
    }
    void beginDeferring() { ++m_depth; }
    // The held value once the outermost interaction ends.
    std::optional<Value> endDeferring()
    {
        if (m_depth <= 0)
            return std::nullopt;
        if (--m_depth > 0)
            return std::nullopt;
        std::optional<Value> released = std::move(m_pending);
        m_pending.reset();
        return released;
    }
    void reset()
    {
        m_depth = 0;
        m_pending.reset();
    }
    int depth() const { return m_depth; }

private:
    int m_depth = 0;
    std::optional<Value> m_pending;
};

} // namespace quorvel

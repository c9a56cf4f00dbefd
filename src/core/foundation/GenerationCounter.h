#pragma once

#include <atomic>
#include <cstdint>

namespace quorvel {

// Late results carry the generation they were started under; anything started before the
// latest `advance()` is stale and dropped by its receiver.
class GenerationCounter {
public:
    using Generation = std::uint64_t;

    Generation advance() { return ++m_current; }
    Generation current() const { return m_current.load(); }
    bool isCurrent(Generation generation) const { return generation == m_current.load(); }

private:
    std::atomic<Generation> m_current { 0 };
};

} // namespace quorvel

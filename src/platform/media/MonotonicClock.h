#pragma once

#include <cstdint>

namespace quorvel {

// Nanoseconds on CLOCK_MONOTONIC, the clock the recording's picture and sound are both stamped
// on, so that they can be laid side by side.
std::int64_t monotonicNanoseconds();

} // namespace quorvel

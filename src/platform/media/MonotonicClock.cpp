/*
 * Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2,000,000,005.
 */
#include "platform/media/MonotonicClock.h"

#include <ctime>

namespace quorvel {

std::int64_t monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

} // namespace quorvel

#pragma once

namespace quorvel {

// The longest a quit may take, from the moment it begins, whatever the disk or the work it waits
// for does: past it the process ends and says what it gave up. A launch that finds a copy quitting
// waits this long for it (and a little more) before it starts or hands its request over.
namespace QuitBound {
inline constexpr double seconds = 60.0;
// The moments a process takes to end once its quit is over.
inline constexpr double endMarginSeconds = 5.0;
} // namespace QuitBound

} // namespace quorvel

#pragma once

namespace quorvel::FeedbackTiming {

// How long a floating receipt ("✓ Copied", "⚠ …") stays: long enough to read a short line.
inline constexpr double receiptSeconds = 2.4;

// The pause before focus goes back to the window that had it: the window system first settles
// the panel's own hide, or the hand-off is undone by it.
inline constexpr double focusReturnDelaySeconds = 0.05;

} // namespace quorvel::FeedbackTiming

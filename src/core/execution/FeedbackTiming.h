#pragma once

namespace quorvel::FeedbackTiming {

// How long a floating receipt ("✓ Copied", "⚠ …") stays: long enough to read one short line.
inline constexpr double receiptSeconds = 2.4;

// The pause before the keyboard focus goes back to the window that had it: the window system
// first settles the panel's own hide, which would otherwise undo the hand-off.
inline constexpr double focusReturnDelaySeconds = 0.05;

} // namespace quorvel::FeedbackTiming

#pragma once

namespace quorvel::FeedbackTiming {

// How long a floating receipt stays on screen.
inline constexpr double receiptSeconds = 2.4;
// How long after a run the application the user came from gets the focus back: long enough for
// our own window to have gone.
inline constexpr double focusReturnDelaySeconds = 0.05;

} // namespace quorvel::FeedbackTiming

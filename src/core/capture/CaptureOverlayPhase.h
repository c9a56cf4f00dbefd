#pragma once

namespace quorvel {

// targeting: choosing what to capture; review: one selection shown with handles and toolbar;
// completed: the overlay has its outcome and refuses further changes.
enum class CaptureOverlayPhase { targeting, review, completed };

} // namespace quorvel
